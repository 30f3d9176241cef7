/*
 * Checks the fixed order of the language names, the switch made from the HUD and the stored choice
 * applied on a HUD's first frame. The first two tests work on the fixture's engine. The last
 * builds an engine for each row, so that the log line it looks for can only come from that row's
 * ApplyStored() call.
 */
#include "LanguageFixture.h"
#include "language/LanguageSwitch.h"

namespace hedgerow::languagetest {
namespace {

class LanguageSwitchTest : public LanguageTest {};

TEST_F(LanguageSwitchTest, NamesFollowTheTickOrder) {
  const std::vector<std::string> order = {"Spanish",    "French", "Chinese", "Russian", "Hindi",  "Japanese",
                                          "Portuguese", "Arabic", "Korean",  "German",  "English"};
  ASSERT_EQ(LanguageSwitch::Names().size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(LanguageSwitch::Names()[i], order[i]);
    EXPECT_EQ(LanguageSwitch::IndexOf(order[i]), static_cast<int>(i));
  }
  // Lookup is by exact spelling and case, and -1 stands for a name that is not in the list.
  EXPECT_EQ(LanguageSwitch::IndexOf("english"), -1);
  EXPECT_EQ(LanguageSwitch::IndexOf(""), -1);
}

TEST_F(LanguageSwitchTest, HudSwitchSetsTheServiceAndStoresWhatItHas) {
  LanguageSwitch::Change_Language(engine, "German");
  EXPECT_EQ(Localization().CurrentLanguage(), "German");
  EXPECT_EQ(Stored(), "German");
  EXPECT_EQ(Localization().Translate("Play"), "Spielen") << "the next translation follows the switch";

  // A name outside the list leaves both the service and the store on the earlier choice.
  LanguageSwitch::Change_Language(engine, "Klingon");
  EXPECT_EQ(Localization().CurrentLanguage(), "German");
  EXPECT_EQ(Stored(), "German");
}

TEST_F(LanguageSwitchTest, HudFirstFrameRule) {
  struct Case {
    const char* stored;  // nullptr: absent
    const char* log;
    const char* storedAfter;
    const char* current;
  };
  const Case cases[] = {
      {nullptr, "if", "English", "English"},
      {"German", "Else", "German", "German"},
      {"Klingon", "Else", "English", "English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    Engine fresh{Options()};
    // The absent row writes no key at all, which is what leads to the "if" line; an unknown name
    // goes through "Else" and still ends as English.
    if (c.stored) fresh.Store().SetString("Language", c.stored);
    LanguageSwitch::ApplyStored(fresh);
    EXPECT_TRUE(fresh.GetLog().HasLevel(LogLevel::Info, c.log));
    EXPECT_EQ(fresh.Store().GetString("Language"), c.storedAfter);
    EXPECT_EQ(fresh.StandIns().Localization().CurrentLanguage(), c.current);
  }
}

}  // namespace
}  // namespace hedgerow::languagetest
