#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "platform/engine/ContentError.h"
#include "platform/services/LocalizationStandIn.h"

using namespace hedgerow;

namespace {

// The base holding the log, clock and journal is built before the member that takes them, and
// destroyed after it.
class Localization : public ::testing::Test, protected test::ServiceParts {
 protected:
  LocalizationStandIn texts{log, clock, journal};
};

// The message of the ContentError that loading the folder throws, or "" if it loads.
std::string LoadError(LocalizationStandIn& texts, const std::string& folder) {
  try {
    texts.Load(folder);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST_F(Localization, TranslatesFromTheCurrentLanguageThenEnglishThenTheKey) {
  texts.Load(test::ServiceData("lang/basic"));
  EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"English", "German"}));
  // English is current before any SetLanguage call.
  EXPECT_EQ(texts.CurrentLanguage(), "English");
  ASSERT_TRUE(texts.SetLanguage("German"));
  EXPECT_EQ(texts.CurrentLanguage(), "German");

  struct Case {
    const char* key;
    const char* text;
  } cases[] = {
      {"Play", "Spielen"},     // translated
      {"Buy", "Buy"},          // left empty in German
      {"Loading", "Loading"},  // missing in German
      {"Tips", "Tips"},        // missing everywhere
  };
  for (auto& c : cases) EXPECT_EQ(texts.Translate(c.key), c.text) << c.key;
  // The journal names the language that supplied the text, so a fallback shows up as English even
  // while German is current.
  EXPECT_TRUE(journal.Has("Translate", "\"Play\" -> \"Spielen\" (German)"));
  EXPECT_TRUE(journal.Has("Translate", "\"Buy\" -> \"Buy\" (English)"));
}

TEST_F(Localization, UnknownLanguageLeavesTheCurrentOne) {
  texts.Load(test::ServiceData("lang/basic"));
  texts.SetLanguage("German");
  EXPECT_FALSE(texts.SetLanguage("Klingon"));
  EXPECT_FALSE(texts.SetLanguage("german")) << "names are matched exactly";
  EXPECT_EQ(texts.CurrentLanguage(), "German");
  EXPECT_EQ(texts.Translate("Play"), "Spielen");
}

TEST_F(Localization, WithoutTablesEveryKeyReadsAsItself) {
  // No Load has run here, so even English is refused below.
  EXPECT_EQ(texts.Translate("Would You Like To Exit"), "Would You Like To Exit");
  EXPECT_FALSE(texts.SetLanguage("English"));
}

TEST_F(Localization, BadTableNamesTheFileAndThePlaceAndKeepsTheOldTables) {
  texts.Load(test::ServiceData("lang/basic"));
  texts.SetLanguage("German");
  struct Case {
    const char* folder;
    const char* message;
  } cases[] = {
      {"lang/malformed", "lang/malformed/Broken.json:5:9: not valid JSON"},
      {"lang/overflow", "lang/overflow/English.json:3:21: not valid JSON (number overflow parsing '1e11119')"},
      {"lang/misnamed", "lang/misnamed/Spanish.json: \"language\" is \"French\" but the file is named for \"Spanish\""},
      {"lang/badtext", "lang/badtext/English.json: texts/\"Level\": the translation must be a text"},
      {"lang/unknownfield", "lang/unknownfield/English.json: unknown field \"text\""},
      {"lang/absent", "lang/absent: cannot read the translation folder"},
  };
  for (auto& c : cases) {
    std::string error = LoadError(texts, test::ServiceData(c.folder));
    // The message is searched for rather than compared whole, because the file paths in it begin
    // with the test data folder.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.folder << ": " << error;
  }
  // Six failed loads later both tables and the choice of German are unchanged.
  EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"English", "German"}));
  EXPECT_EQ(texts.Translate("Play"), "Spielen");
}
