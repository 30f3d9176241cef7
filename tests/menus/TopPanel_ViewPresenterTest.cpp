/*
 * Checks that the top bar draws the stored level, energy and coins, and that its energy, mute and
 * back actions reach the data store, the audio volume and the menu stack. Each test starts the
 * menu, writes its values straight into the store or changes objects by hand, calls a method of
 * the bar or a coin display where one is needed, and reads the outcome back from scene objects by
 * path.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/DataManager.h"
#include "mission/CoinDisplay.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Toggle.h"

using hedgerow::Audio;
using hedgerow::DataManager;
using hedgerow::Image;
using hedgerow::SettingsKeys;
using hedgerow::Text;
using hedgerow::Toggle;

using TopPanel = hedgerow::menutest::MenuTest;

TEST_F(TopPanel, ShowsLevelRankBarsCoinsAndEnergyFromTheStore) {
  struct Case {
    float level;
    int energy;
    const char* levelLabel;
    int rankBars;
    float fill;
  };
  // Each unit of energy fills a sixth of the bar, so 3 gives 0.5. Level 3.7 must be cut down to 3,
  // not rounded to 4, for both the label and the rank bars.
  const Case cases[] = {
      {1.0f, 6, "1", 1, 1.0f}, {0.0f, 3, "0", 0, 0.5f}, {3.7f, 0, "3", 3, 0.0f}, {6.0f, 5, "6", 6, 5.0f / 6}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelLabel);
    SettingsKeys::Player_Level.Write(Store(), c.level);
    SettingsKeys::Game_Energy.Write(Store(), c.energy);
    DataManager::Instance->SetCoins(4321);
    TopBar()->Update_Top_Panel();

    EXPECT_EQ(Get<Text>("Canvas/TopBar/Level")->text, c.levelLabel);
    EXPECT_EQ(Get<Text>("Canvas/TopBar/Coins")->text, "4321");
    // The rank objects count from 0, so level 3 shows Rank0 to Rank2 and hides the other three.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Active("Canvas/TopBar/Rank" + std::to_string(i)), i < c.rankBars) << i;
    EXPECT_FLOAT_EQ(Get<Image>("Canvas/TopBar/Energy")->FillAmount(), c.fill);
  }
}

TEST_F(TopPanel, FirstFrameShowsTheFreshInstallValues) {
  Start();
  EXPECT_EQ(Get<Text>("Canvas/TopBar/Level")->text, "1");
  EXPECT_EQ(Get<Text>("Canvas/TopBar/Coins")->text, "0");
  EXPECT_FLOAT_EQ(Get<Image>("Canvas/TopBar/Energy")->FillAmount(), 1.0f);
}

TEST_F(TopPanel, ConsumingEnergyShowsItsPanelAndLowersTheBar) {
  Start();
  TopBar()->Consume_Energy();
  EXPECT_TRUE(Active("Canvas/TopBar/EnergyInfo"));
  EXPECT_EQ(DataManager::Instance->Energy(), 5);
  EXPECT_FLOAT_EQ(Get<Image>("Canvas/TopBar/Energy")->FillAmount(), 5.0f / 6);
}

TEST_F(TopPanel, MuteFollowsTheToggle) {
  Start();
  auto* toggle = engine.CreateObject("Mute")->AddComponent<Toggle>();
  // Setting the state without notifying keeps listeners out, so the volume must follow from the
  // direct Mute call.
  toggle->SetIsOnWithoutNotify(false);
  TopBar()->Mute(toggle);
  EXPECT_FLOAT_EQ(engine.System<Audio>().MasterVolume(), 0.0f);
  toggle->SetIsOnWithoutNotify(true);
  TopBar()->Mute(toggle);
  EXPECT_FLOAT_EQ(engine.System<Audio>().MasterVolume(), 1.0f);
}

TEST_F(TopPanel, BackWithAnEmptyStackChangesNothing) {
  Start();
  CloseOverlay();
  ASSERT_TRUE(Manager()->menuStack.empty());
  TopBar()->OnClick_Back();
  EXPECT_TRUE(Active("Canvas/MainMenu"));
  EXPECT_FALSE(Active("Canvas/Loading"));
  // The extra frames would reveal a menu change that comes late.
  Frames(10);
  EXPECT_TRUE(Active("Canvas/MainMenu"));
}

TEST_F(TopPanel, BackHidesEveryPanelBeforeReopeningTheTopOfTheStack) {
  Start();
  CloseOverlay();
  // These panels are switched on by hand so that the later checks prove they were hidden.
  for (const char* panel :
       {"Canvas/GunSelection", "Canvas/OtherPanel", "Canvas/Chapters", "Canvas/Levels2", "Canvas/Levels9"})
    Obj(panel)->SetActive(true);
  Manager()->PushMenu(Obj("Canvas/Levels7"));
  TopBar()->OnClick_Back();
  for (const char* panel : {"Canvas/MainMenu", "Canvas/GunSelection", "Canvas/OtherPanel", "Canvas/Chapters",
                            "Canvas/Levels2", "Canvas/Levels9"})
    EXPECT_FALSE(Active(panel)) << panel;
  EXPECT_TRUE(Active("Canvas/Levels7"));
  // Back takes the entry off as it reopens it: one push and one Back leave nothing.
  EXPECT_TRUE(Manager()->menuStack.empty());
}

TEST_F(TopPanel, TheRewardedPanelsFreeCoinsReachTheTopBarAndTheMainMenu) {
  Start();
  const auto displays = engine.FindObjectsOfType<hedgerow::CoinDisplay>();
  ASSERT_EQ(displays.size(), 2u) << "the top bar and the main menu";
  DataManager::Instance->SetCoins(1100);
  for (auto* display : displays) display->RefreshCoins();
  EXPECT_EQ(Get<Text>("Canvas/TopBar/Coins")->text, "1100");
  EXPECT_EQ(Get<Text>("Canvas/MainMenu/Coins")->text, "1100");
}
