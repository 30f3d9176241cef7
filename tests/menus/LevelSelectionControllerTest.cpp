/*
 * Checks the classic level list: which level buttons are open, what choosing a level sets, and how
 * a locked level is shown. The store's LevelsUnlocked count decides on the start how many buttons
 * are usable, so it is seeded before Start. SelectLevel then writes the level and its enemy total
 * to Constants and derives the reward from that total, while LockedLevel changes the display
 * alone. The last test goes through real button bindings instead of calling the screen directly.
 */
#include "ClassicFixture.h"
#include "platform/engine/Json.h"

namespace hedgerow::classictest {
namespace {

class LevelSelectionControllerTest : public ClassicTest {
 protected:
  bool ObjectiveShown() { return Active("UI/Levels/Objective") && Active("UI/Levels/Reward"); }
  bool HardCodeShown() { return Active("UI/Levels/Objective/HardCode"); }
  bool LockedShown() { return Active("UI/Levels/Locked"); }
  // Counts the usable buttons and checks two rules on the way: a button is usable exactly when its
  // lock is hidden, and no usable button follows a locked one. A result of 5 therefore means
  // levels 0 to 4.
  int UsableLevels() {
    int usable = 0;
    bool lockedSeen = false;
    for (int l = 0; l < kLevelButtons; ++l) {
      const std::string button = "UI/Levels/L" + std::to_string(l);
      const bool open = Get<Button>(button)->interactable;
      EXPECT_EQ(open, !Active(button + "/Lock")) << button;
      if (open) {
        EXPECT_FALSE(lockedSeen) << "usable levels come first: " << button;
        ++usable;
      } else {
        lockedSeen = true;
      }
    }
    return usable;
  }
};

TEST_F(LevelSelectionControllerTest, FirstFrameChoosesTheFirstLevel) {
  engine.StandIns().Localization().SetLanguage("French");
  // A leftover choice from earlier, which the start has to replace with level 0.
  Constants::levelSelected = 6;
  Start();
  EXPECT_EQ(LevelSelectionController::instance.Get(), &Levels());
  EXPECT_EQ(Levels().lastlevelUnlock, 1);
  EXPECT_EQ(Constants::levelSelected, 0);
  EXPECT_EQ(Constants::totalEnemies, 14);
  EXPECT_EQ(TextOf("UI/Levels/Objective/Count"), "14");
  // The reward is 115 coins for each enemy: 14 x 115 = 1610.
  EXPECT_EQ(TextOf("UI/Levels/Reward/Coins"), "1610");
  EXPECT_EQ(TextOf("UI/Levels/Number"), "   # 1");
  EXPECT_EQ(TextOf("UI/Levels/LevelWord"), "Niveau");
  EXPECT_FALSE(Active("UI/Levels/LoadingScreen"));
  EXPECT_FALSE(LockedShown());
  EXPECT_TRUE(ObjectiveShown());
  EXPECT_TRUE(HardCodeShown());
}

struct UnlockCase {
  const char* name;
  int stored;  // -1: absent
  int usable;
  bool warned;
};

class LevelSelectionUnlock : public LevelSelectionControllerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelSelectionUnlock, OpensTheStoredNumberOfLevelsAndNoMoreThanThereAreButtons) {
  const UnlockCase& c = GetParam();
  // With -1 the key is left out, so the start has to create it with the value 1.
  if (c.stored >= 0) Store().SetInt("LevelsUnlocked", c.stored);
  Start();
  EXPECT_EQ(UsableLevels(), c.usable);
  // The count used by the screen is cut to the number of buttons, while the stored 40 stays as it
  // is.
  EXPECT_EQ(Levels().lastlevelUnlock, c.usable);
  EXPECT_EQ(Store().GetInt("LevelsUnlocked", -1), c.stored >= 0 ? c.stored : 1) << "the store keeps its count";
  EXPECT_EQ(GetLog().Contains("level buttons"), c.warned);
}

INSTANTIATE_TEST_SUITE_P(Classic, LevelSelectionUnlock,
                         ::testing::Values(UnlockCase{"FirstStart", -1, 1, false}, UnlockCase{"Five", 5, 5, false},
                                           UnlockCase{"Every", kLevelButtons, kLevelButtons, false},
                                           UnlockCase{"MoreThanButtons", 40, kLevelButtons, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LevelCase {
  const char* name;
  int level;
  int enemies;  // Constants::totalEnemies afterwards; 99 is the value before
  const char* reward;
};

class LevelSelectionChoice : public LevelSelectionControllerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelSelectionChoice, SetsTheEnemyTotalAndTheReward) {
  const LevelCase& c = GetParam();
  Start();
  // A value that no level in the table has, so an unchanged total can be recognised.
  Constants::totalEnemies = 99;
  // Showing a locked level first hides the objective and the reward, so the checks below prove
  // that SelectLevel brings them back.
  Levels().LockedLevel(2);
  const int clicks = Clicks();
  Levels().SelectLevel(c.level);
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(Constants::levelSelected, c.level);
  EXPECT_EQ(Constants::totalEnemies, c.enemies);
  EXPECT_EQ(TextOf("UI/Levels/Reward/Coins"), c.reward);
  EXPECT_EQ(TextOf("UI/Levels/Objective/Count"), std::to_string(c.enemies));
  // Levels count from 0 inside the code and from 1 on the screen.
  EXPECT_EQ(TextOf("UI/Levels/Number"), "   # " + std::to_string(c.level + 1));
  EXPECT_TRUE(ObjectiveShown());
  EXPECT_TRUE(HardCodeShown());
  EXPECT_FALSE(LockedShown());
}

// The enemy table ends at level 14. From level 15 on, the total keeps its old 99 and the reward
// follows it: 99 x 115 = 11385.
INSTANTIATE_TEST_SUITE_P(Classic, LevelSelectionChoice,
                         ::testing::Values(LevelCase{"First", 0, 14, "1610"}, LevelCase{"Fourth", 3, 30, "3450"},
                                           LevelCase{"Seventh", 6, 5, "575"}, LevelCase{"Tenth", 9, 15, "1725"},
                                           LevelCase{"LastOfTheTable", 14, 20, "2300"},
                                           LevelCase{"PastTheTableKeepsTheTotal", 15, 99, "11385"},
                                           LevelCase{"FarPastTheTable", 40, 99, "11385"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectionControllerTest, ALockedLevelHidesTheObjectiveSilently) {
  engine.StandIns().Localization().SetLanguage("French");
  Start();
  // Both values are noted before the call, because a locked level must change neither the total
  // nor the click count.
  const int enemies = Constants::totalEnemies;
  const int clicks = Clicks();
  Levels().LockedLevel(7);
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(TextOf("UI/Levels/Number"), "   # 8");
  EXPECT_EQ(TextOf("UI/Levels/LevelWord"), "Niveau");
  EXPECT_FALSE(ObjectiveShown());
  EXPECT_FALSE(HardCodeShown());
  EXPECT_TRUE(LockedShown());
  EXPECT_EQ(Constants::levelSelected, 0) << "a locked level is not chosen";
  EXPECT_EQ(Constants::totalEnemies, enemies);
}

TEST_F(LevelSelectionControllerTest, LevelButtonsCallTheScreenThroughTheirBindings) {
  // The scene is edited before the start: the fourth and fifth level buttons get a binding that
  // calls SelectLevel with their own index. The first component of each button has to be the
  // Button itself, as it is addressed by position.
  Json scene = Json::parse(ClassicScene());
  for (auto& object : scene["objects"])
    if (object["name"] == "UI")
      for (auto& child : object["children"])
        if (child["name"] == "Levels")
          for (auto& button : child["children"])
            for (int l : {3, 4})
              if (button["name"] == "L" + std::to_string(l))
                button["components"][0]["onClick"] = {{{"target", "@UI/Levels"},
                                                       {"component", "LevelSelectionController"},
                                                       {"operation", "SelectLevel"},
                                                       {"argument", l}}};
  // Four open levels are indices 0 to 3, so L3 is the last usable button and L4 the first locked
  // one.
  Store().SetInt("LevelsUnlocked", 4);
  Start(scene.dump());
  // Click returns false on a locked button and its binding does not run, so the chosen level stays
  // at 0.
  EXPECT_FALSE(Get<Button>("UI/Levels/L4")->Click()) << "the fifth level is still locked";
  EXPECT_EQ(Constants::levelSelected, 0);
  EXPECT_TRUE(Get<Button>("UI/Levels/L3")->Click());
  EXPECT_EQ(Constants::totalEnemies, 30);
  EXPECT_EQ(TextOf("UI/Levels/Reward/Coins"), "3450");
}

}  // namespace
}  // namespace hedgerow::classictest
