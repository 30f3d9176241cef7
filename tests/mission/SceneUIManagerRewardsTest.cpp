/*
 * Exercises the HUD's video rewards during a mission: the revive, the doubled coins and the
 * claimed gun, with cases for a video that is watched, declined or not available. The revive and
 * coin tests set up by hand the state an offer would leave, call the HUD directly, and compare
 * health, balances, clock and dialogs. The claim tests hand in a weapon recorder while the mission
 * starts, because the claim pop-up is opened by the start itself.
 */
#include "MissionHudFixture.h"

namespace hedgerow::test {
namespace {

using MissionRewards = MissionHudTest;
using MissionWeaponClaim = MissionHudTest;

// The shot rules' revive offer: health below 20 freezes the game behind the pop-up.
void OfferRevive(Engine& engine, FPSPlayer& player, float health) {
  // Puts the offer's effects in place directly, so no shot has to be fired. It leaves reviveCalled
  // alone; a test that needs the flag set does so itself.
  player.hitPoints = health;
  engine.SetTimeScale(0.0);
  engine.FindByPath("HUD/Revive")->SetActive(true);
}

TEST_F(MissionRewards, ReviveVideoFillsHealthAndLetsTheOfferComeAgain) {
  StartRunning();
  FPSPlayer* player = Get<FPSPlayer>("Player");
  // A maximum other than 100 shows that the revive fills health to the player's own maximum and
  // not to a fixed number.
  player->maximumHitPoints = 150;
  OfferRevive(engine, *player, 15);
  // Set beforehand, so that finding it false at the end proves the revive cleared it.
  Hud()->reviveCalled = true;
  size_t since = Journal().Size();

  Hud()->Show_RewardedVideo_ReviewVideo();

  EXPECT_EQ(Store().GetInt("GetIndex"), 2);
  EXPECT_EQ(AdsManager::CURRMODE, -1);
  EXPECT_EQ(AdCalls(since), (std::vector<std::string>{"ShowRewarded placement=11", "LoadRewarded placement=11"}));
  EXPECT_EQ(player->hitPoints, 150.0f);
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_FALSE(Active("HUD/Revive"));
  EXPECT_FALSE(Hud()->reviveCalled);  // the offer may come again
  EXPECT_EQ(Hud()->fpsPlayer.Get(), player);
  EXPECT_TRUE(engine.GetLog().Contains("150"));
}

// With no video ready only a load goes out, and nothing of the offer moves: health stays at 15,
// the clock stands still and the pop-up stays open to be used again.
TEST_F(MissionRewards, WithoutAVideoTheReviveOfferStaysOpen) {
  StartRunning();
  FPSPlayer* player = Get<FPSPlayer>("Player");
  OfferRevive(engine, *player, 15);
  Ads().SetRewardedAvailable(false);
  size_t since = Journal().Size();
  Hud()->Show_RewardedVideo_ReviewVideo();
  EXPECT_EQ(AdCalls(since), std::vector<std::string>{"LoadRewarded placement=11"});
  EXPECT_EQ(player->hitPoints, 15.0f);
  EXPECT_EQ(engine.TimeScale(), 0.0);
  EXPECT_TRUE(Active("HUD/Revive"));
}

TEST_F(MissionRewards, DecliningTheReviveKeepsLowHealthAndEndsTheOffer) {
  StartRunning();
  FPSPlayer* player = Get<FPSPlayer>("Player");
  OfferRevive(engine, *player, 12);
  Hud()->Later(true);
  EXPECT_TRUE(Hud()->reviveCalled);
  EXPECT_EQ(player->hitPoints, 12.0f);
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_FALSE(Active("HUD/Revive"));
  // The flag has to last through the frames that follow, with health still at 12.
  Run(1.0);
  EXPECT_TRUE(Hud()->reviveCalled);  // only a revive clears it
  EXPECT_EQ(player->hitPoints, 12.0f);
}

// The amount goes to totalCoins alone, 30 + 670 = 700, while Coins stays at 500. The score text
// shows the amount credited, not the new balance.
TEST_F(MissionRewards, DoubleCoinsVideoAdds670ForThreeKillsAndTwoHeadShots) {
  Store().SetInt("totalCoins", 30);
  Store().SetInt("Coins", 500);
  StartRunning();
  Constants::killCounter = 3;
  Constants::headShotCounter = 2;
  Hud()->Show_RewardedVideo_DoubleCoins();
  EXPECT_EQ(Store().GetInt("GetIndex"), 1);
  EXPECT_EQ(AdsManager::CURRMODE, -1);
  EXPECT_EQ(Store().GetInt("totalCoins"), 700);
  EXPECT_EQ(Store().GetInt("Coins"), 500);
  EXPECT_EQ(TextOf("HUD/TotalScore"), ":  670");
}

TEST_F(MissionRewards, TheFacadeReachesTheHudOnlyWhileItsSceneLives) {
  StartRunning();
  Constants::killCounter = 1;
  // The result tells whether a HUD was there to take the reward. Once the menu scene has replaced
  // the mission, both kinds return false and the balance stays at 210.
  EXPECT_TRUE(AdsManager::GrantReward(AdsManager::MODE_DOUBLE_COINS));
  EXPECT_EQ(Store().GetInt("totalCoins"), 210);

  ASSERT_TRUE(engine.LoadScene("MainMenu"));
  engine.Step(kFrame);
  EXPECT_FALSE(AdsManager::GrantReward(AdsManager::MODE_DOUBLE_COINS));
  EXPECT_FALSE(AdsManager::GrantReward(AdsManager::MODE_REVIVE));
  EXPECT_EQ(Store().GetInt("totalCoins"), 210);
}

TEST_F(MissionRewards, DecliningDoubleCoinsRunsTheSuccessSequence) {
  StartRunning();
  Constants::killCounter = 2;
  Constants::headShotCounter = 1;
  Obj("HUD/DoubleCoinsDialog")->SetActive(true);
  engine.SetTimeScale(0.0);
  // Declining pays the plain score, 2 x 100 + 1 x 10 = 210, into both balances. They are read once
  // the completion dialog is open, after the delay of the success sequence.
  Hud()->Later(false);
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_FALSE(Active("HUD/DoubleCoinsDialog"));
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
  EXPECT_EQ(Store().GetInt("totalCoins"), 210);
  EXPECT_EQ(Store().GetInt("Coins"), 210);
}

TEST_F(MissionRewards, WatchedVideoCompletionCreditsAndRunsTheSuccessSequence) {
  StartRunning();
  Constants::killCounter = 2;
  Constants::headShotCounter = 1;
  Obj("HUD/DoubleCoinsDialog")->SetActive(true);
  engine.SetTimeScale(0.0);
  // Two payments follow one another: 220 is credited within this call, and the success sequence
  // adds the plain 210 by the time its dialog opens, which makes 430.
  Hud()->AdMediator_onRewardedVideoAdCompletedEvent();
  EXPECT_TRUE(engine.GetLog().Has("Ads completed"));
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_EQ(Store().GetInt("totalCoins"), 220);
  EXPECT_FALSE(Active("HUD/DoubleCoinsDialog"));
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
  EXPECT_EQ(Store().GetInt("totalCoins"), 220 + 210);
}

// ---------------------------------------------------------------- weapon claim

TEST_F(MissionWeaponClaim, WatchingTheVideoClaimsTheGunAndEquipsItInTheEarlyChapters) {
  // The gun is marked as claimed in all of these chapters; the flag says only whether the weapon
  // set-up also runs at once. It does in 0, 1, 5, 6 and 7, but not in 2, 8 and 9.
  struct Case {
    int chapter;
    bool equipsAtOnce;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{5, true}, Case{6, true}, Case{7, true},
                       Case{8, false}, Case{9, false}}) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter));
    WeaponsStandIn* recorder = nullptr;
    Store().SetInt("ChapterSelected", c.chapter);
    // The callback runs before the HUD's own start-up, so the recorder is in place from the
    // beginning. Level index 6 is one that offers a gun.
    Start(c.chapter, 6, [&] {
      recorder = Obj("Sun")->AddComponent<WeaponsStandIn>();
      Hud()->player_weapons_script = recorder;
    });
    ASSERT_TRUE(Active("HUD/Claim"));
    Ads().SetRewardedAvailable(true);
    size_t since = Journal().Size();

    Hud()->WatchVideoToClaim_Weapon();

    EXPECT_EQ(AdCalls(since), std::vector<std::string>{"ShowRewarded placement=11"});
    EXPECT_EQ(recorder->claimed, std::vector<int>{6});
    EXPECT_EQ(recorder->setUps, c.equipsAtOnce ? 1 : 0);
    EXPECT_FALSE(Active("HUD/Claim/Cancel"));
    EXPECT_FALSE(Active("HUD/Claim/Watch"));
    EXPECT_TRUE(Active("HUD/Claim/Continue"));
    EXPECT_EQ(TextOf("HUD/Claim/Description"), "Congratulations! You Have Claimed This Gun.");
  }
}

// The pop-up keeps its text and its watch button, so the player can ask again once a video is
// there. The recorder must have no entry, as a claim without a video would give the gun away.
TEST_F(MissionWeaponClaim, WithoutAVideoOnlyALoadIsAskedFor) {
  WeaponsStandIn* recorder = nullptr;
  Start(0, 6, [&] {
    recorder = Obj("Sun")->AddComponent<WeaponsStandIn>();
    Hud()->player_weapons_script = recorder;
  });
  Ads().SetRewardedAvailable(false);
  size_t since = Journal().Size();
  Hud()->WatchVideoToClaim_Weapon();
  EXPECT_EQ(AdCalls(since), std::vector<std::string>{"LoadRewarded placement=11"});
  EXPECT_TRUE(recorder->claimed.empty());
  EXPECT_TRUE(Active("HUD/Claim/Watch"));
  EXPECT_EQ(TextOf("HUD/Claim/Description"), "Watch a video to claim this gun");
}

// Number 30 has no picture among Gun0 to Gun6, so the pop-up opens with all seven of them off.
TEST_F(MissionWeaponClaim, AnOfferedGunPastThePicturesShowsThePopUpAlone) {
  Start(0, 6, [&] { Hud()->whichWeaponTo_Claim = 30; });
  EXPECT_TRUE(Active("HUD/Claim"));
  for (int i = 0; i <= 6; ++i) EXPECT_FALSE(Active("HUD/Claim/Gun" + std::to_string(i)));
}

}  // namespace
}  // namespace hedgerow::test
