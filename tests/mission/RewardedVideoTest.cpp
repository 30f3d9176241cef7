#include "MissionHudFixture.h"
#include "mission/RewardedVideo.h"

namespace hedgerow::test {
namespace {

class RewardedVideoPanel : public MissionHudTest {
 protected:
  void SetUp() override { MissionHudTest::SetUp(); }
  // The menu's grenade panel and top bar, which a mission scene does not have.
  void MenuStandIns() {
    engine.CreateObject("GrenadePanel")->AddComponent<GrenadeRewardStandIn>()->given = &grenadesGiven;
    engine.CreateObject("TopBar")->AddComponent<CoinDisplayStandIn>()->refreshes = &coinRefreshes;
  }
  RewardedVideo* Panel() { return Get<RewardedVideo>("RewardPanel"); }
  // A rewarded video watched to its end, as the ad service reports it a frame later.
  void WatchVideo() {
    Ads().SetRewardedAvailable(true);
    Ads().ShowRewarded(11);
    // The report arrives a frame after the showing, so nothing about the reward can be asserted
    // before both steps have run.
    engine.Step(kFrame);
    engine.Step(kFrame);
  }

  int grenadesGiven = 0;
  int coinRefreshes = 0;
};

// One row gives the state expected after one video. For kind 1 with a HUD score of 320, Coins
// become 1000 + 320 = 1320, totalCoins 50 + 2 x 320 = 690 and the score text 640. Kind 4 stands
// for no reward, so nothing changes and the panel stays open.
struct RewardCase {
  int getIndex;
  int coins;        // from 1000
  int totalCoins;   // from 50
  float hitPoints;  // from 10, out of 100
  int grenades;
  int refreshes;
  const char* log;  // "" for none
  const char* scoreText;
  bool panelOpen;
};

TEST_F(RewardedVideoPanel, RewardsByTheStoredKind) {
  const RewardCase cases[] = {
      {0, 1100, 50, 10, 0, 1, "Free coins given", ":  0", false},
      {1, 1320, 690, 10, 0, 0, "Double coins", "640", false},
      {2, 1000, 50, 100, 0, 0, "Revive Video", ":  0", true},
      {3, 1000, 50, 10, 1, 0, "Give Grenade", ":  0", false},
      {4, 1000, 50, 10, 0, 0, "", ":  0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("GetIndex " + std::to_string(c.getIndex));
    // The counters belong to the fixture and would otherwise add up from row to row.
    grenadesGiven = coinRefreshes = 0;
    StartRunning();
    MenuStandIns();
    Hud()->getTotalScore = 320;
    Get<Text>("HUD/TotalScore")->text = ":  0";
    Get<FPSPlayer>("Player")->hitPoints = 10;
    Store().SetInt("Coins", 1000);
    Store().SetInt("totalCoins", 50);
    Store().SetInt("GetIndex", c.getIndex);
    Obj("RewardPanel")->SetActive(true);
    // Cleared last, so that the text looked for below can come only from the video and not from
    // the start.
    engine.GetLog().Clear();

    WatchVideo();

    EXPECT_EQ(Store().GetInt("Coins"), c.coins);
    EXPECT_EQ(Store().GetInt("totalCoins"), c.totalCoins);
    EXPECT_EQ(Get<FPSPlayer>("Player")->hitPoints, c.hitPoints);
    EXPECT_EQ(grenadesGiven, c.grenades);
    EXPECT_EQ(coinRefreshes, c.refreshes);
    // A row with an empty text skips this check; it does not demand an empty log.
    if (*c.log) {
      EXPECT_TRUE(engine.GetLog().Has(c.log));
    }
    EXPECT_EQ(TextOf("HUD/TotalScore"), c.scoreText);
    EXPECT_EQ(Active("RewardPanel"), c.panelOpen);
  }
}

// The balance goes 0, 100, 100, 200. Opening the panel again is all it takes to be paid again,
// with the stored kind left as it was.
TEST_F(RewardedVideoPanel, RewardsOnlyWhileActive) {
  StartRunning();
  Store().SetInt("GetIndex", 0);
  WatchVideo();  // the panel starts closed
  EXPECT_EQ(Store().GetInt("Coins"), 0);

  Obj("RewardPanel")->SetActive(true);
  WatchVideo();
  EXPECT_EQ(Store().GetInt("Coins"), 100);
  EXPECT_FALSE(Active("RewardPanel"));  // closed by the reward: it hears no more videos
  WatchVideo();
  EXPECT_EQ(Store().GetInt("Coins"), 100);

  Obj("RewardPanel")->SetActive(true);
  WatchVideo();
  EXPECT_EQ(Store().GetInt("Coins"), 200);
}

TEST_F(RewardedVideoPanel, DoubleCoinsWithoutAHudDoublesNothing) {
  StartRunning();
  Obj("HUD")->SetActive(false);
  engine.Destroy(Obj("HUD"));
  // The step lets the destruction finish, so that the lookup finds no HUD.
  engine.Step(kFrame);
  ASSERT_EQ(Hud(), nullptr);
  Store().SetInt("Coins", 1000);
  Store().SetInt("GetIndex", 1);
  Obj("RewardPanel")->SetActive(true);
  // The doubled amount comes from the HUD's score, so without a HUD both balances stay put, yet
  // the panel still closes.
  WatchVideo();
  EXPECT_EQ(Store().GetInt("Coins"), 1000);
  EXPECT_EQ(Store().GetInt("totalCoins"), 0);
  EXPECT_FALSE(Active("RewardPanel"));
}

TEST_F(RewardedVideoPanel, ButtonsAskForTheirKindOfVideo) {
  StartRunning();
  Obj("RewardPanel")->SetActive(true);
  FPSPlayer* player = Get<FPSPlayer>("Player");
  player->hitPoints = 5;
  size_t since = Journal().Size();

  Panel()->OnClick_Revive();
  EXPECT_EQ(Store().GetInt("GetIndex"), 2);
  EXPECT_EQ(player->hitPoints, 100.0f);  // the facade grants the revive as the video starts
  EXPECT_EQ(AdCalls(since), (std::vector<std::string>{"ShowRewarded placement=11", "LoadRewarded placement=11"}));

  Panel()->OnRewardedClick_Coins();
  EXPECT_EQ(Store().GetInt("GetIndex"), 0);
  EXPECT_EQ(AdsManager::CURRMODE, -1);

  // Marked anew, because the buttons pressed before have already asked for ads.
  since = Journal().Size();
  Panel()->OnRewarded_DoubleCoins();
  EXPECT_EQ(Store().GetInt("GetIndex"), 1);
  EXPECT_EQ(AdsManager::CURRMODE, AdsManager::MODE_DOUBLE_COINS);  // the utility shows nothing
  EXPECT_TRUE(AdCalls(since).empty());
  EXPECT_TRUE(engine.GetLog().Has("Rewarded Button Clicked... showRewardedVideo"));

  // Frozen first to show that the cross sets the clock going as well as closing the panel.
  engine.SetTimeScale(0.0);
  Panel()->OnCrossClicked();
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_FALSE(Active("RewardPanel"));
}

}  // namespace
}  // namespace hedgerow::test
