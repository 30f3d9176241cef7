#include "ClassicFixture.h"
#include "platform/engine/Json.h"

namespace hedgerow::classictest {
namespace {

using Handler = BeforeGameUIHandler;

class BeforeGameUIHandlerTest : public ClassicTest {};

TEST_F(BeforeGameUIHandlerTest, FirstFrameStartsTimeCreatesTheBalanceAndShowsIt) {
  engine.SetTimeScale(0);  // left stopped by a mission
  Start();
  EXPECT_EQ(Handler::instance.Get(), &Ui());
  EXPECT_EQ(engine.TimeScale(), 1.0);
  // The fallback of -1 tells a stored zero from a key that was never created.
  EXPECT_EQ(Store().GetInt("totalCoins", -1), 0);
  Frames(1);
  EXPECT_EQ(TextOf("UI/Cash"), "0");
  // Written straight to the store, so the label can only follow if the handler reads the balance
  // again on a later frame.
  Store().SetInt("totalCoins", 2350);  // credited elsewhere
  Frames(1);
  EXPECT_EQ(TextOf("UI/Cash"), "2350");
}

TEST_F(BeforeGameUIHandlerTest, AnEarlierBalanceIsKept) {
  Store().SetInt("totalCoins", 820);
  Start();
  Frames(1);
  EXPECT_EQ(Store().GetInt("totalCoins", -1), 820);
  EXPECT_EQ(TextOf("UI/Cash"), "820");
}

// One row per button. The press is a pointer to a handler method, so a single test body can call
// whichever button the row names.
struct SlideCase {
  const char* name;
  void (Handler::*press)();
  const char* in;  // panel sliding in, with its clip
  const char* inClip;
  const char* out;  // panel sliding back out
  const char* outClip;
  int model;  // the 3D gun display afterwards: 1 shown, 0 hidden, -1 unchanged
};

class BeforeGameUIHandlerSlide : public BeforeGameUIHandlerTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(BeforeGameUIHandlerSlide, PlaysOnePanelInAndTheOtherOutFromItsEnd) {
  const SlideCase& c = GetParam();
  Start();
  Obj("UI/Guns/Buy")->SetActive(true);
  // The gun display starts in the opposite state to the expected one, so the check fails if the
  // button leaves it alone. The buy button is switched on above for the same reason.
  Obj("UI/GunsModel")->SetActive(c.model == 0);
  const int clicks = Clicks();
  (Ui().*c.press)();
  EXPECT_EQ(Clicks(), clicks + 1);

  // ClipOf() hands back copies, taken here before a frame has run. The times are therefore the
  // starting ones: 0 for the panel coming in, the full length for the one going out.
  AnimationState in = ClipOf(c.in, c.inClip), out = ClipOf(c.out, c.outClip);
  EXPECT_TRUE(in.IsPlaying());
  EXPECT_EQ(in.speed, 1.0f);
  EXPECT_EQ(in.time, 0.0);
  EXPECT_TRUE(out.IsPlaying());
  EXPECT_EQ(out.speed, -1.0f);
  EXPECT_EQ(out.time, out.length) << "the panel goes back out from the end of its clip";
  if (c.model >= 0) {
    EXPECT_EQ(Active("UI/GunsModel"), c.model == 1);
  }
  if (c.model == 0) {
    EXPECT_FALSE(Active("UI/Guns/Buy"));
  }
  // The panel coming in is played first and the one going out second, which leaves the latter in
  // the shared field.
  EXPECT_EQ(Ui().anim.Get(), Get<Animation>(c.out)) << "the player used last";

  // Sixty frames make one second, twice the length of the 0.5 s clips, so both have reached their
  // ends: one clamped at 0.5, the other run back to 0.
  Frames(60);
  EXPECT_NEAR(ClipOf(c.in, c.inClip).time, 0.5, 1e-9);
  EXPECT_NEAR(ClipOf(c.out, c.outClip).time, 0.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Classic, BeforeGameUIHandlerSlide,
    ::testing::Values(SlideCase{"PlayButton", &Handler::PlayButton, "UI/Guns", Handler::kGunSelectionClip, "UI/Main",
                                Handler::kMainMenuClip, 1},
                      SlideCase{"GunSelectionBack", &Handler::GunSelectionBack, "UI/Main", Handler::kMainMenuClip,
                                "UI/Guns", Handler::kGunSelectionClip, 0},
                      SlideCase{"GunSelectionPlay", &Handler::GunSelectionPlay, "UI/Levels",
                                Handler::kLevelSelectionClip, "UI/Guns", Handler::kGunSelectionClip, 0},
                      SlideCase{"LevelSelectionBack", &Handler::LevelSelectionBack, "UI/Guns",
                                Handler::kGunSelectionClip, "UI/Levels", Handler::kLevelSelectionClip, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BeforeGameUIHandlerTest, PlayButtonRefreshesTheGunScreensButtons) {
  Start();
  // Gun 1 costs 500 and nothing in the store marks it as owned, which is why the buy button
  // appears.
  Guns().RightPress();  // gun 1, not owned
  ASSERT_TRUE(Active("UI/Guns/Buy"));
  Ui().GunSelectionBack();
  EXPECT_FALSE(Active("UI/Guns/Buy"));
  // The ownership key is changed behind the screen's back; only a fresh look at the store by
  // PlayButton() can turn the buy button into the play button.
  Store().SetInt("gun1", 1);  // owned meanwhile
  Ui().PlayButton();
  EXPECT_FALSE(Active("UI/Guns/Buy"));
  EXPECT_TRUE(Active("UI/Guns/Play"));
}

TEST_F(BeforeGameUIHandlerTest, DialogsOpenForwardsAndCloseBackwards) {
  Start();
  // The click sound is counted from here on. Each of the four steps that open or close a dialog
  // adds one, the back key included.
  const int clicks = Clicks();
  Ui().OptionPress();
  EXPECT_TRUE(ClipOf("UI/Options", Handler::kDialogClip).IsPlaying());
  EXPECT_EQ(ClipOf("UI/Options", Handler::kDialogClip).speed, 1.0f);
  Frames(60);
  ASSERT_NEAR(ClipOf("UI/Options", Handler::kDialogClip).time, 0.5, 1e-9);
  Ui().OptionClose();
  EXPECT_EQ(ClipOf("UI/Options", Handler::kDialogClip).speed, -1.0f);
  // The clip has to run back to its start; at speed -1 it needs 0.5 s of the second given here.
  Frames(60);
  EXPECT_NEAR(ClipOf("UI/Options", Handler::kDialogClip).time, 0.0, 1e-9);
  EXPECT_EQ(Clicks() - clicks, 2);

  // The back key opens the exit dialog; "No" closes it.
  GetInput().PressKey(Key::Back);
  Frames(1);
  EXPECT_EQ(ClipOf("UI/Exit", Handler::kDialogClip).speed, 1.0f);
  EXPECT_TRUE(ClipOf("UI/Exit", Handler::kDialogClip).IsPlaying());
  EXPECT_EQ(Clicks() - clicks, 3);
  Frames(60);
  Ui().NoExit();
  EXPECT_EQ(ClipOf("UI/Exit", Handler::kDialogClip).speed, -1.0f);
  EXPECT_EQ(Clicks() - clicks, 4);
  EXPECT_FALSE(engine.StandIns().Application().QuitRequested());
  Ui().YesExit();
  EXPECT_TRUE(engine.StandIns().Application().QuitRequested());
  EXPECT_EQ(Clicks() - clicks, 4) << "quitting plays no sound";
}

TEST_F(BeforeGameUIHandlerTest, APanelWithoutItsClipIsLoggedAndNothingElseChanges) {
  // The scene is edited as JSON before loading, so that "Main" exists but has no component to play
  // its clip.
  Json scene = Json::parse(ClassicScene());
  for (auto& object : scene["objects"])
    if (object["name"] == "UI")
      for (auto& child : object["children"])
        if (child["name"] == "Main") child["components"] = Json::array();
  Start(scene.dump());
  Ui().PlayButton();
  EXPECT_TRUE(GetLog().Contains("\"UI/Main\" has no animation"));
  // The failed slide of one panel must not stop the rest of the press: the gun screen still comes
  // in and the gun display still appears.
  EXPECT_TRUE(ClipOf("UI/Guns", Handler::kGunSelectionClip).IsPlaying());
  EXPECT_TRUE(Active("UI/GunsModel"));
}

// Levels count from 0, so 9 is the tenth. The tips are what the scene offers, and the tip is what
// the label must show after translation.
struct LoadingCase {
  const char* name;
  int level;
  const char* language;
  std::vector<std::string> tips;
  const char* image;  // shown; the other one stays hidden
  const char* tip;
  const char* loading;
};

class BeforeGameUIHandlerLoading : public BeforeGameUIHandlerTest, public ::testing::WithParamInterface<LoadingCase> {};

TEST_P(BeforeGameUIHandlerLoading, ShowsTheLevelsPictureATipAndTheTranslatedWord) {
  const LoadingCase& c = GetParam();
  Start(ClassicScene(c.tips));
  // The language and level are set after the scene has started, so the press has to look them up
  // at that moment.
  engine.StandIns().Localization().SetLanguage(c.language);
  Constants::levelSelected = c.level;
  const int clicks = Clicks();
  Ui().LevelSelectionPlay();
  EXPECT_EQ(Clicks(), clicks + 1);
  // The picture not named by the row is worked out here, so that showing both at once fails too.
  const std::string other = std::string(c.image) == "UI/Loading1" ? "UI/Loading2" : "UI/Loading1";
  EXPECT_TRUE(Active(c.image));
  EXPECT_FALSE(Active(other));
  EXPECT_EQ(TextOf("UI/Tip"), c.tip);
  EXPECT_EQ(TextOf("UI/LoadingText"), c.loading);
}

// Levels 8 and 10 on either side of 9 show that only the tenth level takes the second picture. A
// tip without a French entry keeps its own wording, and an empty list leaves the label blank.
INSTANTIATE_TEST_SUITE_P(
    Classic, BeforeGameUIHandlerLoading,
    ::testing::Values(
        LoadingCase{"TenthLevelHasItsOwnPicture", 9, "English", {"Plain tip"}, "UI/Loading2", "Plain tip", "Loading"},
        LoadingCase{"OtherLevels", 8, "English", {"Plain tip"}, "UI/Loading1", "Plain tip", "Loading"},
        LoadingCase{"KnownTipIsTranslated",
                    0,
                    "French",
                    {"Take head shots to earn maximum coins..."},
                    "UI/Loading1",
                    "Visez la tete...",
                    "Chargement"},
        LoadingCase{"GlassesTipIsTranslated",
                    10,
                    "French",
                    {"Use special glasses to see hidden enemies..."},
                    "UI/Loading1",
                    "Utilisez les lunettes...",
                    "Chargement"},
        LoadingCase{"OtherTipsStayAsWritten",
                    9,
                    "French",
                    {"Reload behind cover"},
                    "UI/Loading2",
                    "Reload behind cover",
                    "Chargement"},
        LoadingCase{"NoTips", 0, "English", {}, "UI/Loading1", "", "Loading"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BeforeGameUIHandlerTest, TipsAreDrawnFromTheWholeList) {
  const std::vector<std::string> tips = {"First", "Second", "Third"};
  Start(ClassicScene(tips));
  std::set<std::string> seen;
  // With an even draw, the chance that 60 presses miss one of the three tips is less than one in a
  // billion.
  for (int n = 0; n < 60; ++n) {
    Ui().LevelSelectionPlay();
    seen.insert(TextOf("UI/Tip"));
  }
  EXPECT_EQ(seen, std::set<std::string>(tips.begin(), tips.end()));
}

TEST_F(BeforeGameUIHandlerTest, LinksOpenTheirPagesWithoutASound) {
  // The & and = would otherwise split the query into a second parameter; encoded as %26 and %3D
  // they stay part of the id.
  engine.StandIns().Application().SetIdentifier("com.hedgerow.classic&x=1");
  Start();
  const int clicks = Clicks();
  Ui().MoreApps();
  Ui().RateUs();
  EXPECT_EQ(
      engine.StandIns().Application().OpenedUrls(),
      (std::vector<std::string>{"https://hedgerow.example/more",
                                AdsUtility::storeWebHost + "/store/apps/details?id=com.hedgerow.classic%26x%3D1"}));
  EXPECT_EQ(Clicks(), clicks);
}

TEST_F(BeforeGameUIHandlerTest, RateUsFollowsTheStoreAddressSetting) {
  // The address is shared by the whole program and used in the expectations of another test, so it
  // is saved and put back right after the press.
  const std::string before = AdsUtility::storeWebHost;
  AdsUtility::storeWebHost = "https://apps.example.org";
  Start();
  Ui().RateUs();
  AdsUtility::storeWebHost = before;
  EXPECT_EQ(engine.StandIns().Application().OpenedUrls(),
            std::vector<std::string>{"https://apps.example.org/store/apps/details?id=" +
                                     engine.StandIns().Application().Identifier()});
}

TEST_F(BeforeGameUIHandlerTest, WatchVideoAsksForAFreeCoinsVideo) {
  // Starts at 2 so that the 0 found afterwards must have been written by the press.
  Store().SetInt("GetIndex", 2);
  Start();
  // The ad service is initialised and given a video, then two frames pass before the press, so
  // that the request ends in a video being shown.
  Ads().Initialize(true);
  Ads().SetRewardedAvailable(true);
  Frames(2);
  const int clicks = Clicks();
  Ui().watchVideo();
  EXPECT_EQ(Store().GetInt("GetIndex", -1), 0);
  EXPECT_TRUE(GetLog().Has("Rewarded MODE_FREECOINS"));
  EXPECT_TRUE(Journal().Has("ShowRewarded", "placement=11"));
  EXPECT_EQ(AdsManager::CURRMODE, -1) << "the kind is consumed";
  EXPECT_EQ(Clicks(), clicks);
}

}  // namespace
}  // namespace hedgerow::classictest
