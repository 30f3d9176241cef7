/*
 * Runs a label whose component holds one text per language and follows a class-wide selection. The
 * scene is put together from a table of languages and field names, loaded once, and then stepped
 * once for each selection. Because the selection is shared by all instances, it is put back after
 * each test.
 */
#include "LanguageFixture.h"
#include "language/LocalizationGeneric.h"

namespace hedgerow::languagetest {
namespace {

class LocalizationGenericTest : public LanguageTest {
 protected:
  // The selection outlives the engine, so without this the "Klingon" left by the first test would
  // carry over into later ones.
  void TearDown() override { LocalizationGeneric::selectedLanguage = "English"; }
};

TEST_F(LocalizationGenericTest, ShowsTheTextOfTheSelectedLanguageEveryFrame) {
  std::string fields;
  const std::vector<std::pair<std::string, std::string>> byLanguage = {
      {"English", "englishText"},   {"Arabic", "arabicText"},  {"Chinese", "ChineseText"},
      {"French", "FrenchText"},     {"German", "germanText"},  {"Hindi", "hindiText"},
      {"Japanese", "JapaneseText"}, {"Korean", "koreanText"},  {"Portuguese", "PortugueseText"},
      {"Russian", "RussianText"},   {"Spanish", "SpanishText"}};
  // Adds one JSON member per language, for example , "arabicText": "text of Arabic". The field
  // names differ in their capitals and have to be spelled as listed.
  for (auto& [language, field] : byLanguage) fields += R"(, ")" + field + R"(": "text of )" + language + R"(")";
  engine.GetContent().AddScene("Label", R"({"objects": [{"name": "Label", "components": [
    {"type": "Text", "text": "scene"}, {"type": "LocalizationGeneric")" +
                                            fields + "}]}]}");
  ASSERT_TRUE(engine.LoadScene("Label"));
  engine.Step(0);
  Text* label = engine.FindByPath("Label")->GetComponent<Text>();

  engine.Step(0);
  EXPECT_EQ(label->text, "text of English") << "English until something selects another";
  for (auto& [language, field] : byLanguage) {
    SCOPED_TRACE(language);
    LocalizationGeneric::selectedLanguage = language;
    // English comes first and is already selected, so its pass shows that the label is rewritten
    // even when the selection has not changed.
    label->text = "overwritten";
    engine.Step(0);
    EXPECT_EQ(label->text, "text of " + language);
  }
  LocalizationGeneric::selectedLanguage = "Klingon";
  // An unknown language has no text to show, so the label keeps what it had.
  label->text = "kept";
  engine.Step(0);
  EXPECT_EQ(label->text, "kept");
}

TEST_F(LocalizationGenericTest, DefaultsAreEng) {
  LocalizationGeneric g;
  for (const char* language : {"English", "Arabic", "Chinese", "French", "German", "Hindi", "Japanese", "Korean",
                               "Portuguese", "Russian", "Spanish"}) {
    // The pointer is checked first since TextFor() gives null for a language it does not know, as
    // the last line expects.
    ASSERT_NE(g.TextFor(language), nullptr) << language;
    EXPECT_EQ(*g.TextFor(language), "eng") << language;
  }
  EXPECT_EQ(g.TextFor("Klingon"), nullptr);
}

}  // namespace
}  // namespace hedgerow::languagetest
