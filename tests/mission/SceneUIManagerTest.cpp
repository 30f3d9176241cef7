/*
 * Follows the mission HUD from the start through success or failure to its smaller switches, with
 * the tests stepping the clock themselves. Kill and head shot counts reach the HUD through
 * Constants, balances and unlocked levels are kept in the store, and ads and events are read back
 * from a journal by position. Two clocks matter: result screens and freezes wait on game time,
 * which stands still at time scale 0, while the counting numbers go on in real time. A loading
 * overlay, when switched on remotely, holds back a screen's ads and counters until it closes.
 */
#include <algorithm>

#include "MissionHudFixture.h"
#include "platform/fps/NpcAI.h"

namespace hedgerow::test {
namespace {

using MissionStart = MissionHudTest;
using MissionOutcome = MissionHudTest;
using MissionHudOperations = MissionHudTest;

// ---------------------------------------------------------------- mission start

TEST_F(MissionStart, FreezesBehindTheObjectiveDialogAndResetsTheMission) {
  // Counts left over from an earlier mission. The start has to zero them, because the score is
  // worked out from them.
  Constants::killCounter = 7;
  Constants::headShotCounter = 4;
  // Marked before the start, unlike in the outcome tests, because the start's own ads and events
  // are what is compared.
  size_t since = Journal().Size();
  Start(0, 3);
  SceneUIManager* hud = Hud();

  EXPECT_EQ(engine.TimeScale(), 0.0);
  EXPECT_TRUE(Active("HUD/ObjectiveDialog"));
  for (const char* dialog : {"HUD/PauseDialog", "HUD/GameCompleteDialog", "HUD/GameOverDialog"})
    EXPECT_FALSE(Active(dialog)) << dialog;
  EXPECT_EQ(Constants::killCounter, 0);
  EXPECT_EQ(Constants::headShotCounter, 0);
  EXPECT_FALSE(hud->reviveCalled);
  EXPECT_FALSE(Active("HUD/NightButton"));  // only the night chapter keeps it
  EXPECT_FALSE(Active("HUD/Loading"));
  EXPECT_TRUE(Active("HUD/Tutorial"));  // the tutorial belongs to level index 0
  EXPECT_FALSE(Active("Rain"));
  EXPECT_EQ(Store().GetString("Language"), "English");
  EXPECT_EQ(TextOf("HUD/Loading/Label"), "Loading");
  EXPECT_EQ(TextOf("HUD/Loading/Tip"), "Stay in cover...");
  EXPECT_TRUE(Sound().IsPlayingNow("gameplay_music_1"));
  EXPECT_EQ(Events(since), std::vector<std::string>{"Chapter_1_Level_4_Started"});
  // Menu natives and the banner go; a level past the first gets the big banner and the native.
  EXPECT_EQ(AdCalls(since),
            Calls({{"HideNative placement=3", "HideNative placement=9"},
                   HideBanners(),
                   HideBanners(),
                   {"ShowBanner " + BigView() + " placement=9", "ShowNative placement=9 anchor=NativeAnchor"}}));

  // Auto fire starts off and the fire button works by hand.
  EXPECT_FALSE(Get<Toggle>("HUD/AutoFire")->IsOn());
  EXPECT_FALSE(Get<FPSPlayer>("Player")->autoFire);
  EXPECT_TRUE(Get<Button>("HUD/Fire")->interactable);
  EXPECT_TRUE(Get<EventTrigger>("HUD/Fire")->Enabled());
}

TEST_F(MissionStart, FirstLevelSkipsTheTutorialAndSecondLevelRains) {
  size_t since = Journal().Size();
  // Compared with a later level, the ad list has one more pair of banner hides, so it also tells
  // whether the tutorial was skipped.
  Start(0, 0);
  EXPECT_FALSE(Active("HUD/Tutorial"));
  EXPECT_FALSE(Active("Rain"));
  EXPECT_EQ(AdCalls(since),
            Calls({{"HideNative placement=3", "HideNative placement=9"},
                   HideBanners(),
                   HideBanners(),  // the big banner is hidden, then SkipTutorial
                   HideBanners(),
                   {"ShowBanner " + BigView() + " placement=9", "ShowNative placement=9 anchor=NativeAnchor"}}));

  Start(0, 1);
  EXPECT_TRUE(Active("Rain"));
  EXPECT_TRUE(Active("HUD/Tutorial"));
}

TEST_F(MissionStart, StoredLanguageTranslatesTheLoadingTextAndKnownTips) {
  Store().SetString("Language", "German");
  // The callback changes the HUD before its start-up reads the list. With a single tip the result
  // is certain, however the HUD picks one.
  Start(0, 2, [&] { Hud()->tips = {"Use special glasses to see hidden enemies..."}; });
  EXPECT_EQ(engine.StandIns().Localization().CurrentLanguage(), "German");
  EXPECT_EQ(TextOf("HUD/Loading/Label"), "Wird geladen...");
  EXPECT_EQ(TextOf("HUD/Loading/Tip"), "Nutze die Spezialbrille, um versteckte Feinde zu sehen...");

  // No tips at all shows an empty tip rather than reading past the list.
  Start(0, 2, [&] { Hud()->tips.clear(); });
  EXPECT_EQ(TextOf("HUD/Loading/Tip"), "");
}

TEST_F(MissionStart, NightChapterKeepsItsNightButtonAndFreeModesShowNoKillTotal) {
  Start(7, 0);
  EXPECT_TRUE(Active("HUD/NightButton"));

  Start(5, 2);
  // Set after Start, which has just zeroed the kill counter. In this free mode the text stays at 0
  // although four kills are counted.
  Constants::killCounter = 4;
  Constants::totalEnemies = 9;
  Run(0.5);
  EXPECT_EQ(TextOf("HUD/KillCounter"), "0");

  Start(1, 2);
  Constants::totalEnemies = 9;
  Constants::killCounter = 4;
  // The start leaves the game frozen, yet one step is enough to refresh the text, so the counter
  // does not depend on game time.
  engine.Step(kFrame);
  EXPECT_EQ(TextOf("HUD/KillCounter"), "4/9");
}

TEST_F(MissionStart, ClaimLevelOpensTheClaimPopUpWithTheOfferedGun) {
  Start(0, 5);
  EXPECT_FALSE(Active("HUD/Claim"));

  Start(0, 6);  // flagged in isClaimWeaponLevel
  EXPECT_TRUE(Active("HUD/Claim"));
  EXPECT_TRUE(Active("HUD/Claim/Gun6"));
  EXPECT_FALSE(Active("HUD/Claim/Gun5"));

  // A level past the end of the flags offers nothing instead of reading past them.
  Start(0, 40);
  EXPECT_FALSE(Active("HUD/Claim"));
}

// ---------------------------------------------------------------- outcome

TEST_F(MissionOutcome, ThreeKillsAndTwoHeadShotsScore320CountedInRealTimeWhileFrozen) {
  Store().SetInt("Coins", 1000);
  Store().SetInt("totalCoins", 50);
  StartRunning(0, 3);
  // Whatever the start leaves to happen within this second lands before the mark and stays out of
  // the lists compared below.
  Run(1.0);
  size_t since = Journal().Size();
  const double lastKill = engine.GetTime().gameTime;
  WinMission(3, 2);

  // The result screen comes 2 s of game time after the last kill.
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
  // RunUntil looks only between steps, so the moment can be noticed up to a frame late; the
  // tolerance is that frame plus a little for rounding.
  EXPECT_NEAR(engine.GetTime().gameTime - lastKill, 2.0, kFrame + 1e-6);
  EXPECT_EQ(Store().GetInt("Coins"), 1320);
  EXPECT_EQ(Store().GetInt("totalCoins"), 370);
  EXPECT_EQ(Hud()->getTotalScore, 320);
  EXPECT_EQ(TextOf("HUD/KillColon"), "x3");
  EXPECT_EQ(TextOf("HUD/HeadShotColon"), "x2");
  EXPECT_EQ(TextOf("HUD/TotalScore"), ":  0");
  EXPECT_TRUE(Active("HUD/Stars"));
  EXPECT_FALSE(Get<RocketLauncher>("Launcher")->CrosshairShown());
  EXPECT_FALSE(Sound().IsPlayingNow("gameplay_music_1"));
  EXPECT_EQ(Sound().PlayCount("level_fail"), 1);  // the success screen's stinger slot
  EXPECT_EQ(Events(since), std::vector<std::string>{"Chapter_1_Level_4_Completed"});
  EXPECT_EQ(AdCalls(since),
            Calls({{"ShowInterstitial placement=7"},
                   HideBanners(),
                   HideBanners(),
                   {"ShowBanner " + BigView() + " placement=9", "ShowNative placement=9 anchor=NativeAnchor"}}));
  // The key without a mode number is the overall count of completed levels; those with a number
  // belong to the single chapters.
  EXPECT_EQ(Store().GetInt("LevelsUnlocked"), 1);
  EXPECT_FALSE(DataManager::Instance->IsFirstSession());

  // 3 s of game time later the game freezes; the counting numbers are not done yet.
  const double shown = engine.GetTime().gameTime;
  ASSERT_TRUE(RunUntil([&] { return engine.TimeScale() == 0.0; }));
  EXPECT_NEAR(engine.GetTime().gameTime - shown, 3.0, kFrame + 1e-6);
  // Reaching 320 takes 32 steps of 10 at 0.1 s each, 3.2 s even without a delay, so it can't be
  // done after 3 s.
  EXPECT_NE(TextOf("HUD/TotalScore"), ":  320");

  const double frozenAt = engine.GetTime().gameTime;
  // Game time must not move during these five seconds while the numbers still reach their totals,
  // which shows that the counters wait in real time.
  Run(5.0);
  EXPECT_EQ(engine.GetTime().gameTime, frozenAt);
  EXPECT_EQ(TextOf("HUD/TotalHeadShots"), ":  20");
  EXPECT_EQ(TextOf("HUD/TotalKill"), ":  300");
  EXPECT_EQ(TextOf("HUD/TotalScore"), ":  320");
  EXPECT_EQ(Sound().PlayCount("coin_counter"), 2 + 30 + 32);  // one tick sound per step of 10
}

TEST_F(MissionOutcome, CountingNumbersStartAfterTheirDelayAndStepByTen) {
  StartRunning();
  WinMission(1, 0);
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
  const double shownReal = engine.GetTime().realTime;
  ASSERT_TRUE(RunUntil([&] { return TextOf("HUD/TotalKill") != ":  0"; }));
  // The first number appears after a delay of 1.5 s plus the 0.1 s of the first step, measured in
  // real time. Each further 0.1 s then adds another 10.
  EXPECT_NEAR(engine.GetTime().realTime - shownReal, 1.5 + 0.1, kFrame + 1e-6);
  EXPECT_EQ(TextOf("HUD/TotalKill"), ":  10");
  Run(0.1);
  EXPECT_EQ(TextOf("HUD/TotalKill"), ":  20");
  // A total of 0 shows nothing new.
  Run(12.0);
  EXPECT_EQ(TextOf("HUD/TotalKill"), ":  100");
  EXPECT_EQ(TextOf("HUD/TotalHeadShots"), ":  0");
}

TEST_F(MissionOutcome, CounterEndsAtATotalOffItsStep) {
  StartRunning();
  // A total of 25 is no multiple of the step, so the counter goes 10, 20, 30 and stops at the
  // first value that is not below the total, with three tick sounds. The delay of 0 lets it begin
  // at once.
  Hud()->StartRoutine(Hud()->TextCounter(Get<Text>("HUD/TotalScore"), 0.0f, 25));
  Run(2.0);
  EXPECT_EQ(TextOf("HUD/TotalScore"), ":  30");
  EXPECT_EQ(Sound().PlayCount("coin_counter"), 3);
}

struct UnlockCase {
  int mode;
  int level;
  int stored;    // "LevelsUnlocked" + mode before
  int expected;  // after
};

// The next level opens only when the level just won equals the stored number. Winning 4 with 4
// stored gives 5, while winning 4 with 6 stored leaves 6.
TEST_F(MissionOutcome, OnlyTheChaptersNewestLevelUnlocksTheNext) {
  const UnlockCase cases[] = {
      {8, 4, 4, 5},  // newest level of the bike chapter
      {8, 4, 6, 6},  // replaying an older level
      {0, 0, 0, 1},
      {2, 1, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    // Without an empty store the overall count would grow by one with every row, and the 1
    // expected below would fit only the first.
    Store().DeleteAll();
    const std::string key = "LevelsUnlocked" + std::to_string(c.mode);
    Store().SetInt(key, c.stored);
    // Another chapter's count, which must still be 2 after the win.
    Store().SetInt("LevelsUnlocked3", 2);
    StartRunning(c.mode, c.level);
    engine.GetLog().Clear();
    WinMission(2, 0);
    ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
    EXPECT_EQ(Store().GetInt(key), c.expected);
    EXPECT_EQ(Store().GetInt("LevelsUnlocked3"), 2);
    EXPECT_EQ(Store().GetInt("LevelsUnlocked"), 1);  // every completion counts overall
    const bool unlocked = c.expected != c.stored;
    // Both messages are written at error level and only when a level is unlocked, so the check
    // works in both directions: they must be there when the count rises and be missing when it
    // does not.
    EXPECT_EQ(engine.GetLog().HasLevel(LogLevel::Error, "Levels unlocked: " + std::to_string(c.expected)), unlocked);
    EXPECT_EQ(engine.GetLog().HasLevel(LogLevel::Error, "Mode: " + std::to_string(c.mode)), unlocked);
  }
}

TEST_F(MissionOutcome, OverallLevelCountStopsAtItsLimit) {
  // 19 is the highest overall count. A win leaves it there, where the rows above see it go from 0
  // to 1.
  Store().SetInt("LevelsUnlocked", 19);
  StartRunning();
  WinMission(1, 0);
  EXPECT_EQ(Store().GetInt("LevelsUnlocked"), 19);
  EXPECT_TRUE(engine.GetLog().Has("LevelsUnlocked: 19"));
}

TEST_F(MissionOutcome, SuccessOverlayRunsTheScreensAdsAndCountersWhenClosed) {
  SetRemote({{"Success", 1}});
  StartRunning();
  WinMission(2, 1);
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
  EXPECT_TRUE(Active("AdLoading"));
  EXPECT_FALSE(Active("HUD/Stars"));
  // Four seconds are enough for a screen without an overlay to count up to 100, so a counter that
  // did not wait for the close would show here.
  Run(4.0);
  EXPECT_EQ(TextOf("HUD/TotalScore"), ":  0");  // nothing counts behind the overlay

  size_t since = Journal().Size();
  Get<FakeLoadingAdHandler>("AdLoading")->Close();
  EXPECT_EQ(engine.TimeScale(), 1.0);  // the overlay lets the game run again
  EXPECT_TRUE(Active("HUD/Stars"));
  auto calls = AdCalls(since);
  // Stops the test when there are too few calls, since the next check reaches back to the last but
  // one.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "ShowBanner " + BigView() + " placement=9");
  EXPECT_EQ(calls.back(), "ShowNative placement=9 anchor=NativeAnchor");
  // 210 takes 21 steps, or 2.1 s, after the counter's delay, so six seconds leave room to spare.
  Run(6.0);
  EXPECT_EQ(TextOf("HUD/TotalScore"), ":  210");
}

TEST_F(MissionOutcome, WithoutAnOverlayTheScreensActionsRunAtOnce) {
  SetRemote({{"Success", 1}});
  StartRunning();
  // The remote switch is on but there is no overlay to open, and so no close to wait for. Actions
  // tied to the close have to run directly, or the screen would stay without its stars and
  // numbers.
  Hud()->ad_Loading = nullptr;
  WinMission(1, 0);
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
  EXPECT_TRUE(Active("HUD/Stars"));
  Run(4.0);
  EXPECT_EQ(TextOf("HUD/TotalScore"), ":  100");
}

TEST_F(MissionOutcome, AMissionWithoutTheAdFacadeStillPaysAndShowsItsScreens) {
  Start(0, 3, [&] { engine.Destroy(Obj("Ads")); });
  // A step of no length lets the destruction finish without moving the clock, so that the facade's
  // instance already reads as gone.
  engine.Step(0);
  ASSERT_FALSE(AdsManager::Instance);
  size_t since = Journal().Size();
  // These presses ask for ads when the facade is there. Without it they must still do the rest of
  // their work, so that the mission can be won and paid afterwards.
  Press("Ok");
  Press("Pause");
  Press("Resume");
  WinMission(3, 2);
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
  Run(6.0);
  EXPECT_EQ(Store().GetInt("Coins"), 320);
  EXPECT_EQ(TextOf("HUD/TotalScore"), ":  320");
  EXPECT_TRUE(AdCalls(since).empty());
}

// The order on failure is: markers off at once, the dialog about 2 s later with the clock stopped,
// and then a last freeze that needs 3 s of game time. That wait can only begin to pass when the
// overlay closes and sets the clock running.
TEST_F(MissionOutcome, FailureFreezesAtOnceAndItsFreezeStepWaitsForTheGameToRun) {
  SetRemote({{"Fail", 1}});
  StartRunning(5, 2);
  // A framework enemy (kept inactive: only its marker matters here) with its on-screen marker.
  GameObject* enemy = engine.CreateObject("Enemy", nullptr, /*active=*/false);
  GameObject* marker = engine.CreateObject("Marker", enemy);
  enemy->AddComponent<NpcAI>()->targetMarker = marker;
  size_t since = Journal().Size();
  Hud()->GameOver();
  EXPECT_FALSE(marker->ActiveSelf()) << "the enemies' target markers go off at once";
  Run(1.9);
  EXPECT_FALSE(Active("HUD/GameOverDialog"));
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameOverDialog"); }));
  EXPECT_EQ(engine.TimeScale(), 0.0);
  EXPECT_EQ(Sound().PlayCount("level_complete"), 1);  // the failure screen's stinger slot
  EXPECT_FALSE(Sound().IsPlayingNow("gameplay_music_1"));
  EXPECT_EQ(Events(since), std::vector<std::string>{"Chapter_Free_Zombie_Mode_Failed"});
  EXPECT_TRUE(Active("AdLoading"));
  EXPECT_FALSE(Get<RocketLauncher>("Launcher")->CrosshairShown());

  // The overlay's close runs the game again; 3 s of game time later it freezes for good.
  const std::string screenNative = "ShowNative placement=9 anchor=NativeAnchor";
  // Ten seconds at time scale 0 add no game time, so the 3 s wait does not advance and the native
  // ad is still held back.
  Run(10.0);
  EXPECT_EQ(engine.TimeScale(), 0.0);
  auto behindOverlay = AdCalls(since);
  EXPECT_EQ(std::count(behindOverlay.begin(), behindOverlay.end(), screenNative), 0);
  Get<FakeLoadingAdHandler>("AdLoading")->Close();
  EXPECT_EQ(AdCalls(since).back(), screenNative);
  EXPECT_EQ(engine.TimeScale(), 1.0);
  // 2.9 s and then 0.2 s more enclose the 3 s of the delayed freeze: still running at 2.9, stopped
  // at 3.1.
  Run(2.9);
  EXPECT_EQ(engine.TimeScale(), 1.0);
  Run(0.2);
  EXPECT_EQ(engine.TimeScale(), 0.0);
}

TEST_F(MissionOutcome, CompletionInTheFreeZombieModeUsesTheNumberedName) {
  Store().SetInt("ChapterSelected", 5);
  // Marked before the start so that both events land in one list. The start is reported under the
  // free mode's name, the completion as Chapter_6_Level_3, counted from mode 5 and level index 2.
  size_t since = Journal().Size();
  StartRunning(5, 2);
  WinMission(4, 0);
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
  EXPECT_EQ(Events(since),
            (std::vector<std::string>{"Chapter_Free_Zombie_Mode_Started", "Chapter_6_Level_3_Completed"}));
}

TEST_F(MissionOutcome, OutcomesAreNotGuardedAgainstEachOther) {
  StartRunning();
  WinMission(1, 1);
  // The failure is set off while the success sequence is still waiting, and neither cancels the
  // other. Both dialogs end up open, and the win still pays 100 + 10 = 110.
  Hud()->GameOver();
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameCompleteDialog"); }));
  EXPECT_TRUE(Active("HUD/GameOverDialog"));
  EXPECT_EQ(Store().GetInt("totalCoins"), 110);
}

// ---------------------------------------------------------------- small operations

TEST_F(MissionHudOperations, HeadShotBannerStaysThreeSecondsOfGameTime) {
  StartRunning();
  Hud()->HeadShot();
  EXPECT_TRUE(Active("HUD/HeadShot"));
  // The banner sees 2 s, then 5 s that don't count because the clock stands still, then 1.1 s,
  // which makes 3.1 s of game time and is just past its limit.
  Run(2.0);
  engine.SetTimeScale(0.0);
  Run(5.0);
  EXPECT_TRUE(Active("HUD/HeadShot"));  // a frozen game holds it
  engine.SetTimeScale(1.0);
  Run(1.1);
  EXPECT_FALSE(Active("HUD/HeadShot"));
}

TEST_F(MissionHudOperations, TimeScaleChangeBringsTheSmallBannerBackASecondLater) {
  StartRunning();
  size_t since = Journal().Size();
  Hud()->TimeScaleChange(0.5f);
  EXPECT_EQ(engine.TimeScale(), 0.5);
  EXPECT_EQ(AdCalls(since), HideBanners());
  Run(1.9);  // 0.95 s of game time
  EXPECT_EQ(AdCalls(since), HideBanners());
  // At half speed this adds 0.1 s of game time to the 0.95 s already passed, which takes it past
  // the full second. The small banner's return first hides both banners again, hence the second
  // pair.
  Run(0.2);
  EXPECT_EQ(AdCalls(since), Calls({HideBanners(), HideBanners(), {"ShowBanner " + SmallView() + " placement=6"}}));
}

TEST_F(MissionHudOperations, SwitchesAndIndicators) {
  std::vector<float> sensitivities;
  Start(0, 3, [&] {
    auto* look = Obj("Sun")->AddComponent<LookStandIn>();
    look->seen = &sensitivities;
    Hud()->smoothMouseLook = look;
  });
  SceneUIManager* hud = Hud();

  // This recorder keeps x and y, so each call gives two entries: 0.01 twice for the zoomed look
  // and 0.16 twice for the normal one. The list would be longer if the start had set a sensitivity
  // too.
  hud->ZoomSmooth(true);
  hud->ZoomSmooth(false);
  EXPECT_EQ(sensitivities, (std::vector<float>{0.01f, 0.01f, 0.16f, 0.16f}));

  hud->ZoomSliderActive(true);
  EXPECT_TRUE(Active("HUD/ZoomSlider"));
  EXPECT_TRUE(Active("HUD/ZoomImage"));
  hud->ZoomSliderActive(false);
  EXPECT_FALSE(Active("HUD/ZoomSlider") || Active("HUD/ZoomImage"));

  // The label takes its number from this counter when the button is shown, so it has to be set
  // first.
  Constants::rocketfire = 7;
  hud->FireButtonRL(true);
  EXPECT_TRUE(Active("HUD/FireRL"));
  EXPECT_EQ(TextOf("HUD/FireRL/Count/Label"), "7");
  hud->FireButtonRL(false);
  EXPECT_FALSE(Active("HUD/FireRL"));

  hud->showTargetDistanceIndicator(true);
  EXPECT_TRUE(Active("HUD/Distance") && Active("HUD/DistanceText"));
  hud->showTargetDistanceIndicator(false);
  EXPECT_FALSE(Active("HUD/Distance") || Active("HUD/DistanceText"));

  hud->TransParent(true);
  EXPECT_TRUE(Constants::transparent);

  // One method serves both directions: each call flips the night effect, so the second call takes
  // it off again.
  hud->EnableNightMode();
  EXPECT_TRUE(Active("HUD/NightEffect"));
  hud->EnableNightMode();
  EXPECT_FALSE(Active("HUD/NightEffect"));

  Toggle* mute = Get<Toggle>("HUD/Mute");
  // An "on" toggle stands for sound, so switching it off brings the master volume to 0 and
  // switching it on brings back 1.
  mute->SetIsOn(false);
  hud->Mute(mute);
  EXPECT_EQ(Sound().MasterVolume(), 0.0f);
  mute->SetIsOn(true);
  hud->Mute(mute);
  EXPECT_EQ(Sound().MasterVolume(), 1.0f);

  Toggle* autoFire = Get<Toggle>("HUD/AutoFire");
  autoFire->SetIsOn(true);
  // Auto fire takes the fire button out of the player's hands: it can't be pressed and its event
  // trigger is off, the reverse of the state after a mission's start.
  hud->AutoFire(autoFire);
  EXPECT_TRUE(Get<FPSPlayer>("Player")->autoFire);
  EXPECT_FALSE(Get<Button>("HUD/Fire")->interactable);
  EXPECT_FALSE(Get<EventTrigger>("HUD/Fire")->Enabled());
}

TEST_F(MissionHudOperations, BannerAndInterstitialOperations) {
  StartRunning();
  SceneUIManager* hud = Hud();
  size_t since = Journal().Size();
  // The number passed in is used as the placement. The three calls are compared as one list, so
  // their order is checked as well.
  hud->ShowInitWithIndex(12);
  hud->ShowBigBanner();
  hud->HideBigBanner();
  EXPECT_EQ(AdCalls(since), Calls({{"ShowInterstitial placement=12"},
                                   HideBanners(),
                                   {"ShowBanner " + BigView() + " placement=9", "HideNative placement=9"},
                                   HideBanners()}));
  EXPECT_TRUE(engine.GetLog().Has("Hiding Banner in Utils."));

  // Held because the reload ends in a scene of the same name that again has a HUD; only this
  // reference can tell the old one from the new.
  Ref<GameObject> before = Obj("HUD");
  hud->waitToLoadNextLevel();
  engine.Step(kFrame);
  EXPECT_EQ(engine.ActiveSceneName(), "Hud");
  EXPECT_FALSE(before);  // the scene was built anew
  EXPECT_NE(Obj("HUD"), nullptr);
}

}  // namespace
}  // namespace hedgerow::test
