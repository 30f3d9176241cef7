/*
 * Presses the mission dialogs' buttons by name and checks the effects of each: click sound, time
 * scale, ad calls, events, dialogs and scene. The main test is a table whose rows each start a new
 * mission, and a journal position taken just before the press keeps the start's own calls out of
 * the comparison. Effects due at once are read straight after the press, the scene only some
 * frames later. Smaller tests cover the loading overlay, the loading tips, the event names and a
 * missing button.
 */
#include <algorithm>

#include "MissionHudFixture.h"

namespace hedgerow::test {
namespace {

using MissionButtons = MissionHudTest;

// What one dialog button does, pressed in a running mission of mode 0, level index 3.
struct ButtonCase {
  // This is also the key for expectations without a column: the loop singles out Next, Resume and
  // the two restarts by name.
  std::string name;
  double scaleBefore;  // as the button's dialog leaves it
  double scaleAfter;
  // Ad calls in order; "{S}" and "{B}" stand for the small and the big banner view.
  std::vector<std::string> ads;
  std::vector<std::string> events;
  std::string scene;                                  // active scene a little later
  std::vector<std::pair<std::string, bool>> objects;  // object path and whether it is active after
  // Whether the delayed HideBigBanner call is still waiting right after the press.
  bool hideBigBannerPending = false;
};

// Turns a row's shorthand into journal lines once the names of the banner views are known. A lone
// "H" means hiding both banners, small before big, so {"H", "ShowBanner {B} placement=9"} becomes
// three calls.
std::vector<std::string> Expand(const std::vector<std::string>& calls, const std::string& small,
                                const std::string& big) {
  std::vector<std::string> out;
  for (std::string call : calls) {
    for (auto [token, view] : {std::pair{std::string("{S}"), small}, std::pair{std::string("{B}"), big}}) {
      auto at = call.find(token);
      if (at != std::string::npos) call.replace(at, token.size(), view);
    }
    // Compared as a whole string, so calls that merely begin with H, such as HideNative, pass
    // through unchanged.
    if (call == "H") {
      out.push_back("HideBanner " + small);
      out.push_back("HideBanner " + big);
    } else {
      out.push_back(call);
    }
  }
  return out;
}

// Event names count from one, so mode 0 with level index 3 appears as Chapter_1_Level_4. Restart
// and Home leave the clock stopped right after the press, while their NoAd forms set it running.
TEST_F(MissionButtons, EachButtonsTimeScaleDialogsAdsEventsAndScene) {
  const std::string native = "ShowNative placement=9 anchor=NativeAnchor";
  const std::vector<ButtonCase> cases = {
      {"Pause",
       1,
       0,
       {"H", "ShowInterstitial placement=9", "H", "ShowBanner {B} placement=9", native},
       {},
       "Hud",
       {{"HUD/PauseDialog", true}, {"Launcher/Crosshair", false}}},
      {"Resume",
       0,
       1,
       {"HideNative placement=9", "H", "H", "ShowBanner {S} placement=6"},
       {},
       "Hud",
       {{"HUD/PauseDialog", false}, {"Launcher/Crosshair", true}}},
      {"Restart", 0, 0, {"ShowInterstitial placement=5"}, {"Chapter_1_Level_4_Restart"}, "Hud", {}},
      {"Next",
       0,
       1,
       {"H", "ShowBanner {B} placement=9", native},
       {"Chapter_1_Level_4_Next"},
       "MainMenu",
       {{"HUD/Loading", true}, {"HUD/Minimap", false}},
       true},
      {"Home",
       0,
       0,
       {"ShowInterstitial placement=12", "H", "ShowBanner {B} placement=9", native},
       {"Chapter_1_Level_4_Home"},
       "MainMenu",
       {{"HUD/Loading", true}},
       true},
      {"Ok", 0, 1, {"H", "H", "ShowBanner {S} placement=6"}, {}, "Hud", {{"HUD/ObjectiveDialog", false}}},
      {"RestartNoAd", 0, 1, {"ShowInterstitial placement=5"}, {"Chapter_1_Level_4_Pause_Restart"}, "Hud", {}},
      {"HomeNoAd",
       0,
       1,
       {"ShowInterstitial placement=12", "H", "ShowBanner {B} placement=9", native},
       {"Chapter_1_Level_4_Pause_Home"},
       "MainMenu",
       {{"HUD/Loading", true}},
       true},
      {"Other", 1, 1, {}, {}, "Hud", {{"HUD/PauseDialog", false}, {"HUD/Loading", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartRunning(0, 3);
    // The crosshair and the pause dialog start in the state opposite to the one Resume and Pause
    // should bring about, so that a button that did nothing would fail.
    Get<RocketLauncher>("Launcher")->ShowCrosshair(c.name != "Resume");
    Obj("HUD/PauseDialog")->SetActive(c.name == "Resume");
    engine.SetTimeScale(c.scaleBefore);
    // This reference turns empty when the object is destroyed, which is how a rebuilt scene is
    // told from the old one.
    Ref<GameObject> hudObject = Obj("HUD");
    const int clicks = Sound().PlayCount("click");
    const size_t since = Journal().Size();

    ASSERT_TRUE(Press(c.name));

    EXPECT_EQ(Sound().PlayCount("click"), clicks + 1);
    EXPECT_EQ(engine.TimeScale(), c.scaleAfter);
    EXPECT_EQ(AdCalls(since), Expand(c.ads, SmallView(), BigView()));
    EXPECT_EQ(Events(since), c.events);
    for (auto& [path, active] : c.objects) EXPECT_EQ(Active(path), active) << path;
    EXPECT_EQ(Hud()->IsInvoking("HideBigBanner"), c.hideBigBannerPending);
    EXPECT_EQ(Constants::levelSelected, c.name == "Next" ? 4 : 3);
    EXPECT_EQ(Constants::nextButtonPressed, c.name == "Next");

    for (int frame = 0; frame < 8; ++frame) engine.Step(kFrame);
    EXPECT_EQ(engine.ActiveSceneName(), c.scene);
    // A restart ends in a scene that is again called Hud, so the name can't show the reload and
    // the emptied reference has to.
    const bool reloaded = c.name == "Restart" || c.name == "RestartNoAd";
    EXPECT_EQ(!hudObject, reloaded || c.scene == "MainMenu");
    // The flag lives outside the scene and would carry over into the next row, where it is
    // expected to be false.
    Constants::nextButtonPressed = false;
  }
}

TEST_F(MissionButtons, PauseWithTheOverlaySwitchShowsItsAdsWhenTheOverlayCloses) {
  // With this remote switch on, Pause opens the loading overlay over the dialog, and the native ad
  // has to wait until the overlay closes.
  SetRemote({{"Pause", 1}});
  StartRunning();
  EXPECT_TRUE(Sound().IsPlayingNow("gameplay_music_1"));
  size_t since = Journal().Size();
  Press("Pause");
  EXPECT_TRUE(Active("AdLoading"));
  EXPECT_TRUE(Active("HUD/PauseDialog"));
  EXPECT_EQ(engine.TimeScale(), 0.0);
  EXPECT_FALSE(Sound().IsPlayingNow("gameplay_music_1"));
  const std::string native = "ShowNative placement=9 anchor=NativeAnchor";
  auto calls = AdCalls(since);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), native), 0);

  Run(1.0);
  Get<FakeLoadingAdHandler>("AdLoading")->Close();
  EXPECT_EQ(AdCalls(since).back(), native);
  // The overlay runs the game again behind the open pause dialog.
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_TRUE(Active("HUD/PauseDialog"));

  Press("Resume");
  EXPECT_TRUE(Sound().IsPlayingNow("gameplay_music_1"));
}

// Leaving index 9 stores 10 and still shows the plain tip, while leaving 10 stores 11 and shows
// the glasses tip, so the two presses sit on either side of the limit. German is stored to show
// that the glasses tip comes translated.
TEST_F(MissionButtons, NextOnLevelNineStoresTenAndShowsTheGlassesTipOnlyFromTen) {
  Store().SetString("Language", "German");
  const std::string glasses = "Nutze die Spezialbrille, um versteckte Feinde zu sehen...";
  StartRunning(0, 9);
  Press("Next");
  EXPECT_EQ(Constants::levelSelected, 10);
  EXPECT_TRUE(Constants::nextButtonPressed);
  EXPECT_EQ(TextOf("HUD/Loading/Tip"), "Stay in cover...");

  StartRunning(0, 10);
  Press("Next");
  EXPECT_EQ(Constants::levelSelected, 11);
  EXPECT_EQ(TextOf("HUD/Loading/Tip"), glasses);
}

// In mode 5 with level index 2, Next reports the numbered Chapter_6_Level_3, while Home reports
// the free mode's name without a level. Each press needs its own mission and its own journal mark.
TEST_F(MissionButtons, NextHasNoFreeModeNameWhileHomeHasOne) {
  Store().SetInt("ChapterSelected", 5);
  StartRunning(5, 2);
  size_t since = Journal().Size();
  Press("Next");
  EXPECT_EQ(Events(since), std::vector<std::string>{"Chapter_6_Level_3_Next"});

  StartRunning(5, 2);
  since = Journal().Size();
  Press("Home");
  EXPECT_EQ(Events(since), std::vector<std::string>{"Chapter_Free_Zombie_Mode_Home"});
}

TEST_F(MissionButtons, AMissingButtonOnlyPlaysTheClickAndSilenceKeepsEvenThat) {
  StartRunning();
  const int clicks = Sound().PlayCount("click");
  size_t since = Journal().Size();
  // The click plays even though there is no button to act on, and nothing else follows. With
  // soundPref at 0 a real button then leaves the count where it was.
  Hud()->ButtonPressed(nullptr);
  EXPECT_EQ(Sound().PlayCount("click"), clicks + 1);
  EXPECT_TRUE(AdCalls(since).empty());

  Store().SetInt("soundPref", 0);
  Press("Ok");
  EXPECT_EQ(Sound().PlayCount("click"), clicks + 1);
}

}  // namespace
}  // namespace hedgerow::test
