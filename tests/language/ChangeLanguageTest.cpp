/*
 * Tests how the language panel picks, stores and shows a language. A test may preset the store,
 * then Start loads the panel scene and runs its first frames, and Press changes the language the
 * way a button does. The results are read back from the stored name, the localization service, the
 * ticks, the label texts and the journal of service calls. What must hold throughout is that the
 * stored name is the language really in force, even when another was asked for.
 */
#include "LanguageFixture.h"
#include "language/ChangeLanguage.h"

namespace hedgerow::languagetest {
namespace {

// What Update_Text translates, in its order: a label set twice shows up twice.
const std::vector<std::string> kUpdateOrder = {"Play",
                                               "Option",
                                               "MoreApps",
                                               "RateUs",
                                               "BackGunSelection",
                                               "LevelSelectionBack",
                                               "Buy",
                                               "Yes",
                                               "No",
                                               "Would You Like To Exit",
                                               "Yes",
                                               "No",
                                               "Play",
                                               "Play",
                                               "Reload",
                                               "Zoom",
                                               "Damage",
                                               "Ammo",
                                               "Reload",
                                               "Zoom",
                                               "Damage",
                                               "Ammo",
                                               "Reload",
                                               "Zoom",
                                               "Damage",
                                               "Ammo",
                                               "Total Enemies",
                                               "Level",
                                               "Objectives",
                                               "Tips",
                                               "Maximum Reward",
                                               "Level"};

class ChangeLanguageTest : public LanguageTest {
 protected:
  // Both the object and its component are dereferenced unchecked, so a scene with a ChangeLanguage
  // on an object named Panel has to be loaded first.
  ChangeLanguage& Panel() { return *engine.FindByPath("Panel")->GetComponent<ChangeLanguage>(); }
  // As the language buttons do it.
  void Press(const std::string& language) {
    // Goes through the operation's name, so a renamed or unregistered operation fails here. ASSERT
    // leaves only this helper; the calling test carries on.
    ASSERT_TRUE(Panel().CallOperation("Change_Language", Arg::String(language)));
  }
  bool Logged(const char* line) { return engine.GetLog().HasLevel(LogLevel::Info, line); }
};

TEST_F(ChangeLanguageTest, FirstStartStoresEnglishLogsIfAndTouchesNothingElse) {
  Start();
  EXPECT_EQ(Stored(), "English");
  EXPECT_TRUE(Logged("if"));
  EXPECT_FALSE(Logged("Else"));
  EXPECT_EQ(Ticks(), std::vector<int>{10}) << "the scene's tick stays";
  // The scene gives each label the text "scene " plus its field name, so any rewritten label would
  // show up here.
  for (auto& f : LabelFields()) EXPECT_EQ(Label(f), "scene " + f);
  EXPECT_EQ(Journal().Count("Translate"), 0u);
  EXPECT_EQ(Journal().Count("SetLanguage"), 0u);
}

TEST_F(ChangeLanguageTest, GermanIsStoredTickedAndTheLabelsRewrittenInOrder) {
  Start();
  // Calls made while the panel started lie before this mark and are left out of the order check
  // below.
  size_t mark = Journal().Size();
  Press("German");

  EXPECT_EQ(Stored(), "German");
  EXPECT_EQ(Localization().CurrentLanguage(), "German");
  EXPECT_EQ(Ticks(), std::vector<int>{9});
  // The full sequence is compared, repeats included. It has 32 keys for 30 labels, because Yes and
  // No are each translated twice; dropping the second pair would leave the same texts on screen
  // but fail here.
  EXPECT_EQ(TranslatedKeys(engine, mark), kUpdateOrder);

  // Pairs of label field and German text. Fields and keys are easily confused: the key
  // LevelSelectionBack fills the field backLevelSelection, while the field levelSelectionBack is
  // not touched. Likewise totalEnemies and Objectives change, but Total_Enemies and objective do
  // not.
  const std::vector<std::pair<std::string, std::string>> german = {{"playMainMenu", "Spielen"},
                                                                   {"setting", "Optionen"},
                                                                   {"moreApps", "Weitere Apps"},
                                                                   {"rateUS", "Bewerte uns"},
                                                                   {"backGunSelection", "Zurück"},
                                                                   {"backLevelSelection", "Zurück zu den Levels"},
                                                                   {"buy", "Kaufen"},
                                                                   {"yes", "Ja"},
                                                                   {"no", "Nein"},
                                                                   {"exitText", "Möchtest du das Spiel verlassen?"},
                                                                   {"playLevelSelection", "Spielen"},
                                                                   {"playGunSelection", "Spielen"},
                                                                   {"reload", "Nachladen"},
                                                                   {"zoom", "Vergrößerung"},
                                                                   {"damage", "Schaden"},
                                                                   {"ammo", "Munition"},
                                                                   {"reload1", "Nachladen"},
                                                                   {"zoom1", "Vergrößerung"},
                                                                   {"damage1", "Schaden"},
                                                                   {"ammo1", "Munition"},
                                                                   {"reload2", "Nachladen"},
                                                                   {"zoom2", "Vergrößerung"},
                                                                   {"damage2", "Schaden"},
                                                                   {"ammo2", "Munition"},
                                                                   {"totalEnemies", "Feinde insgesamt"},
                                                                   {"Level1", "Level"},
                                                                   {"Objectives", "Ziele"},
                                                                   {"tips", "Tipps"},
                                                                   {"maximum_reward", "Höchste Belohnung"},
                                                                   {"level", "Level"}};
  for (auto& [field, text] : german) EXPECT_EQ(Label(field), text) << field;
  // These seven and the 30 above make up all 37 names in LabelFields, so a label added there needs
  // a place in one of the two lists.
  for (const char* kept :
       {"objective", "totalReward", "levelNumber", "loading", "Total_Enemies", "levelSelectionBack", "glassesText"})
    EXPECT_EQ(Label(kept), std::string("scene ") + kept) << "not one of the rewritten labels";
}

TEST_F(ChangeLanguageTest, StoredLanguageIsAppliedOnTheFirstFrame) {
  // Has to be set before Start, since the panel reads the stored name during its first frames.
  engine.Store().SetString("Language", "German");
  Start();
  EXPECT_TRUE(Logged("Else"));
  EXPECT_FALSE(Logged("if"));
  EXPECT_EQ(Localization().CurrentLanguage(), "German");
  EXPECT_EQ(Ticks(), std::vector<int>{9});
  EXPECT_EQ(Label("playMainMenu"), "Spielen");
}

TEST_F(ChangeLanguageTest, ANameTheServiceLacksKeepsThePreviousLanguage) {
  struct Case {
    const char* name;
    std::vector<int> ticks;
  };
  const Case cases[] = {
      {"Klingon", {}},  // outside the table: every tick cleared
      {"french", {}},   // names are matched exactly
      {"French", {1}},  // in the table but without a translation file here: its tick shows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One engine serves all the cases, so from the second on German is already stored when the
    // panel starts. Pressing German first gives each case the same starting point.
    Start();
    Press("German");
    Press(c.name);
    EXPECT_EQ(Stored(), "German");
    EXPECT_EQ(Localization().CurrentLanguage(), "German");
    // The ticks follow the name asked for, not the language in force: French shows tick 1 while
    // the labels and the store stay German.
    EXPECT_EQ(Ticks(), c.ticks);
    EXPECT_EQ(Label("playMainMenu"), "Spielen") << "labels rewritten in the language still in force";
  }
}

TEST_F(ChangeLanguageTest, AnUnknownStoredNameKeepsEnglishAndStoresIt) {
  engine.Store().SetString("Language", "Klingon");
  Start();
  EXPECT_EQ(Stored(), "English") << "what the service has is stored, not the name asked for";
  // The scene starts with tick 10 shown, so an empty list means that the unknown name cleared it,
  // although English is the language in force.
  EXPECT_EQ(Ticks(), std::vector<int>{});
  // The English word instead of "scene playMainMenu" shows that the labels are rewritten on this
  // path, unlike on a first start with nothing stored.
  EXPECT_EQ(Label("playMainMenu"), "Play");
}

TEST_F(ChangeLanguageTest, MissingLabelsAndTicksAreSkipped) {
  // One tick and one label are wired; the other label fields are left out of the JSON, so the
  // panel has to cope with references that were not filled.
  engine.GetContent().AddScene("Bare", R"({"objects": [
    {"name": "Tick", "active": false},
    {"name": "Label", "components": [{"type": "Text", "text": "x"}]},
    {"name": "Panel", "components": [{"type": "ChangeLanguage", "tickImages": ["@Tick"], "buy": "@Label:Text"}]}]})");
  ASSERT_TRUE(engine.LoadScene("Bare"));
  engine.Step(0);
  engine.Step(0);
  size_t mark = Journal().Size();
  // Calls the method directly, whereas Press looks it up by name.
  Panel().Change_Language("German");
  EXPECT_EQ(TranslatedKeys(engine, mark), std::vector<std::string>{"Buy"}) << "absent labels are not translated";
  EXPECT_EQ(engine.FindByPath("Label")->GetComponent<Text>()->text, "Kaufen");
  EXPECT_FALSE(engine.FindByPath("Tick")->ActiveSelf()) << "tick 9 is beyond the one tick of this panel";
  EXPECT_EQ(Stored(), "German");
}

}  // namespace
}  // namespace hedgerow::languagetest
