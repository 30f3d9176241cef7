/*
 * Compares the translation tables with each other and with what the game asks for. The first test
 * reads each table straight from disk and holds its keys and texts against the English one, after
 * an engine has loaded the same folder. The second switches language through the panel's component
 * and uses the service journal to see in which language each text was translated.
 */
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "LanguageFixture.h"
#include "language/ChangeLanguage.h"
#include "language/LanguageSwitch.h"

namespace hedgerow::languagetest {
namespace {

// The shipped tables, read as files and through the service.
const std::string kLangDir = std::string(HEDGEROW_CONTENT_DIR) + "/lang";

// Parsing is told not to throw, so an absent or malformed file gives a discarded value. Callers
// check for that before they read from the result.
nlohmann::json ReadTable(const std::string& language) {
  std::ifstream in(kLangDir + "/" + language + ".json");
  EXPECT_TRUE(in.good()) << language << ".json is missing";
  return nlohmann::json::parse(in, nullptr, false);
}

EngineOptions Shipped() {
  EngineOptions o;
  o.contentDir = HEDGEROW_CONTENT_DIR;
  return o;
}

class TranslationTablesTest : public LanguageTest {};

TEST_F(TranslationTablesTest, EveryLanguageHasATableWithEveryEnglishKey) {
  nlohmann::json english = ReadTable("English");
  ASSERT_TRUE(english.is_object() && english["texts"].is_object());
  std::set<std::string> keys;
  for (auto& [key, text] : english["texts"].items()) keys.insert(key);

  Engine shipped{Shipped()};  // throws if any table fails to load
  LocalizationStandIn& service = shipped.StandIns().Localization();
  std::vector<std::string> names(LanguageSwitch::Names().begin(), LanguageSwitch::Names().end());
  // Names() is in tick order, beginning with Spanish, while the service is expected to list its
  // languages alphabetically, so a sorted copy is compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(service.Languages(), names) << "one table per language of the panel, no others";

  for (const std::string& language : LanguageSwitch::Names()) {
    SCOPED_TRACE(language);
    nlohmann::json table = ReadTable(language);
    ASSERT_FALSE(table.is_discarded());
    EXPECT_EQ(table["language"], language);
    std::set<std::string> own;
    int sameAsEnglish = 0;
    for (auto& [key, text] : table["texts"].items()) {
      own.insert(key);
      ASSERT_TRUE(text.is_string()) << key;
      EXPECT_FALSE(text.get<std::string>().empty()) << key << " has no translation";
      // contains() is asked first because operator[] on a table that is not const would add the
      // missing key with a null value. The English table is left out, as it would match itself
      // throughout.
      if (language != "English" && english["texts"].contains(key) && text == english["texts"][key]) ++sameAsEnglish;
    }
    // Comparing whole sets catches a key that is absent as well as one too many. The limit below
    // uses whole-number division: 45 keys would allow 4 equal texts.
    EXPECT_EQ(own, keys) << "the same keys as the English table";
    // A handful of words are the same across languages ("Zoom"); a table copied from English is not.
    EXPECT_LE(sameAsEnglish, static_cast<int>(keys.size()) / 10);
  }
}

TEST_F(TranslationTablesTest, EveryTextTheGameAsksForIsTranslatedInEveryLanguage) {
  const std::vector<std::string> hudKeys = {"Loading", "Take head shots to earn maximum coins...",
                                            "Buy high specs weapons to save yourself...",
                                            "Use special glasses to see hidden enemies..."};
  Engine shipped{Shipped()};
  RegisterLanguageComponents(shipped.Types());
  Start(shipped);
  LocalizationStandIn& service = shipped.StandIns().Localization();
  for (const std::string& language : LanguageSwitch::Names()) {
    SCOPED_TRACE(language);
    // The journal keeps growing over the loop; the mark limits the check to entries made for this
    // language.
    size_t mark = shipped.StandIns().Journal().Size();
    shipped.FindByPath("Panel")->GetComponent<ChangeLanguage>()->CallOperation("Change_Language",
                                                                               Arg::String(language));
    EXPECT_EQ(service.CurrentLanguage(), language);
    EXPECT_EQ(shipped.Store().GetString("Language"), language);
    // One operation has to leave the service, the store and the panel's ticks in agreement, with
    // exactly one tick set.
    EXPECT_EQ(Ticks(shipped), std::vector<int>{LanguageSwitch::IndexOf(language)});
    for (auto& key : hudKeys) service.Translate(key);
    auto entries = shipped.StandIns().Journal().Since(mark);
    size_t translated = 0;
    for (auto& e : entries) {
      if (e.call != "Translate") continue;
      ++translated;
      // The detail of a translation ends with the language in brackets, such as "(French)".
      EXPECT_TRUE(e.detail.ends_with("(" + language + ")")) << e.detail;
    }
    // The loop above accounts for four translations itself, so only a fifth or later one can come
    // from the panel.
    EXPECT_GT(translated, hudKeys.size()) << "the panel's labels were translated too";
  }
}

}  // namespace
}  // namespace hedgerow::languagetest
