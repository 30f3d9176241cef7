#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/StandInServices.h"
#include "platform/ui/Button.h"
#include "startup/AdSampleScreen.h"
#include "startup/RegisterStartup.h"

namespace hedgerow {
namespace {

// Names a directory that these tests never create, so the scenes they load are the ones added
// through AddScene.
EngineOptions NoContent() {
  EngineOptions o;
  o.contentDir = ::testing::TempDir() + "/no-content";
  return o;
}

// The screen with its labels, a consent toggle, the two anchors and a button bound with an argument.
const char* const kScreen = R"({"objects": [
    {"name": "Screen", "components": [{"type": "AdSampleScreen", "lastAnswer": "@Last:Text", "answers": "@Recent:Text",
        "consentToggle": "@Consent:Toggle", "nativeAnchor": "@Canvas/NativeSpot", "iconAnchor": "@Canvas/IconSpot",
        "shownAnswers": 3}]},
    {"name": "Consent", "components": [{"type": "Toggle", "isOn": false}]},
    {"name": "Interstitial7", "components": [{"type": "Button", "onClick": [
        {"target": "@Screen", "component": "AdSampleScreen", "operation": "ShowInterstitial", "argument": 7}]}]},
    {"name": "Canvas", "children": [{"name": "NativeSpot"}, {"name": "IconSpot"}]},
    {"name": "Last", "components": [{"type": "Text"}]},
    {"name": "Recent", "components": [{"type": "Text"}]}]})";

class AdSampleScreenTest : public ::testing::Test {
 protected:
  // The types are registered before any scene loads, since the scene JSON refers to components by
  // type name.
  AdSampleScreenTest() { RegisterStartupComponents(engine.Types()); }
  // Also adds an empty second scene, so a test can leave the screen by loading it. A failed ASSERT
  // here ends only this helper, not the calling test.
  void Open(const char* scene = kScreen) {
    engine.GetContent().AddScene("Sample", scene);
    engine.GetContent().AddScene("Elsewhere", R"({"objects": [{"name": "Other"}]})");
    ASSERT_TRUE(engine.LoadScene("Sample"));
    engine.Step(0.1);
    screen = engine.FindByPath("Screen")->GetComponent<AdSampleScreen>();
    ASSERT_NE(screen, nullptr);
  }
  void InitializeService() {
    Ads().Initialize(true);
    // The result of Initialize is delivered on the next step, so the check has to come after it.
    engine.Step(0.1);
    ASSERT_TRUE(Ads().IsInitialized());
  }
  // What the screen wrote from the given index of its history on.
  std::vector<std::string> Since(size_t from) const {
    // Copies the tail of the history. The index must not exceed the current size, so tests take it
    // from an earlier History().size().
    auto& h = screen->History();
    return {h.begin() + static_cast<long>(from), h.end()};
  }
  std::string TextOf(const std::string& path) { return engine.FindByPath(path)->GetComponent<Text>()->text; }
  AdStandIn& Ads() { return engine.StandIns().Ads(); }

  Engine engine{NoContent()};
  // Belongs to the loaded scene, so it must not be used once another scene has replaced it.
  AdSampleScreen* screen = nullptr;
};

TEST_F(AdSampleScreenTest, EachRequestShowsAndLogsTheServiceAnswers) {
  using Op = void (AdSampleScreen::*)(int);
  struct Case {
    const char* what;
    Op op;
    int placement;
    std::vector<std::string> answers;  // written inside the call and on the next frame
  };
  // All cases run on one screen and one service, in this order. The banners from the first two
  // stay up, which the checks after the loop rely on, and no rewarded video has been made
  // available, so the last three get negative answers.
  const std::vector<Case> cases = {
      {"banner, first view", &AdSampleScreen::ShowBannerInFirstView, 2, {"BannerShown first view placement=2"}},
      {"banner, second view", &AdSampleScreen::ShowBannerInSecondView, 9, {"BannerShown second view placement=9"}},
      {"interstitial, then its end",
       &AdSampleScreen::ShowInterstitial,
       5,
       {"InterstitialShown placement=5", "InterstitialClosed placement=5"}},
      {"native over its anchor",
       &AdSampleScreen::ShowNative,
       12,
       {"NativeShown anchor=Canvas/NativeSpot placement=12"}},
      {"icon over its anchor", &AdSampleScreen::ShowIcon, 0, {"IconShown anchor=Canvas/IconSpot placement=0"}},
      {"availability, none yet", &AdSampleScreen::CheckRewarded, 11, {"RewardedAvailable placement=11 no"}},
      {"load without fill", &AdSampleScreen::LoadRewarded, 11, {"RewardedFailedToLoad placement=11 error=no fill"}},
      {"show without a video",
       &AdSampleScreen::ShowRewarded,
       11,
       {"RewardedFailedToShow placement=11 error=no video loaded"}},
  };
  Open();
  InitializeService();
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The history keeps growing over the cases, so each compares only what was added after this
    // mark.
    size_t from = screen->History().size();
    std::invoke(c.op, *screen, c.placement);
    // This frame ends the interstitial, which is why that case expects a second answer and the
    // label holds the closing one.
    engine.Step(0.1);
    EXPECT_EQ(Since(from), c.answers);
    for (auto& a : c.answers) EXPECT_TRUE(engine.GetLog().Has("AdSample: " + a)) << a;
    EXPECT_EQ(TextOf("Last"), c.answers.back());
  }
  EXPECT_EQ(Ads().VisibleBanner(1), 2);
  EXPECT_EQ(Ads().VisibleBanner(2), 9);
}

TEST_F(AdSampleScreenTest, BeforeInitialisationEveryShowIsRefusedUntilInitializeRuns) {
  Open();
  EXPECT_EQ(screen->History(), std::vector<std::string>{"ad service not initialised: press Initialize"});
  // Goes through the scene's binding, so it also proves that the argument 7 reaches the operation.
  ASSERT_TRUE(engine.FindByPath("Interstitial7")->GetComponent<Button>()->Click());
  EXPECT_EQ(TextOf("Last"), "InterstitialFailedToShow placement=7 error=not initialized");

  screen->Initialize();  // consent toggle off
  engine.Step(0.1);
  EXPECT_EQ(TextOf("Last"), "InitializationSucceeded consent=false");
  EXPECT_EQ(Ads().Consent(), false);
  ASSERT_TRUE(engine.FindByPath("Interstitial7")->GetComponent<Button>()->Click());
  EXPECT_EQ(TextOf("Last"), "InterstitialShown placement=7");
}

TEST_F(AdSampleScreenTest, RewardedVideoAvailabilityLoadAndShow) {
  // One second of play lies between the two steps below: after 0.5 the video is still running, and
  // after 0.6 more it has ended.
  Ads().SetRewardedPlayLength(1.0);
  Open();
  InitializeService();
  Ads().SetRewardedAvailable(true);
  size_t from = screen->History().size();
  screen->CheckRewarded(11);
  screen->ShowRewarded(11);
  screen->CheckRewarded(11);  // the shown video is used up
  engine.Step(0.5);
  EXPECT_EQ(Since(from), (std::vector<std::string>{"RewardedAvailable placement=11 yes", "RewardedShown placement=11",
                                                   "RewardedAvailable placement=11 no"}));
  // Moves the total to 1.1 seconds, past the play length, so the completed and closed answers come
  // before the load is requested.
  engine.Step(0.6);
  screen->LoadRewarded(11);
  engine.Step(0.1);
  screen->CheckRewarded(11);
  // Skips the three answers already checked above.
  EXPECT_EQ(Since(from + 3),
            (std::vector<std::string>{"RewardedCompleted placement=11", "RewardedClosed placement=11",
                                      "RewardedLoaded placement=11", "RewardedAvailable placement=11 yes"}));
}

TEST_F(AdSampleScreenTest, BannersUseTwoViewsAndLeaveWithTheScreen) {
  Open();
  InitializeService();
  screen->HideBanner();  // nothing shown yet: no view made, no complaint
  EXPECT_FALSE(engine.GetLog().Contains("HideBanner: no banner view"));
  screen->ShowBannerInFirstView(1);
  screen->ShowBannerInSecondView(4);
  screen->ShowBannerInFirstView(6);  // replaces the first view's banner
  EXPECT_EQ(Ads().VisibleBanner(1), 6);
  EXPECT_EQ(Ads().VisibleBanner(2), 4);
  screen->HideBanner();
  // Hiding empties both views, whereas leaving the scene below must remove the views themselves,
  // which HasBannerView tells apart.
  EXPECT_EQ(Ads().VisibleBanner(1), std::nullopt);
  EXPECT_EQ(Ads().VisibleBanner(2), std::nullopt);

  // Puts a banner back up, so that the scene change happens while one is visible.
  screen->ShowBannerInSecondView(9);
  ASSERT_TRUE(engine.LoadScene("Elsewhere"));
  engine.Step(0.1);
  EXPECT_FALSE(Ads().HasBannerView(1));
  EXPECT_FALSE(Ads().HasBannerView(2));
}

TEST_F(AdSampleScreenTest, RecentAnswersKeepTheNewestAndStopWhenTheScreenIsGone) {
  Open();
  InitializeService();
  // Four answers against a shownAnswers of 3: the one for placement 0 drops off the top, and the
  // rest stay oldest first.
  for (int p : {0, 1, 2, 3}) screen->ShowNative(p);
  EXPECT_EQ(TextOf("Recent"),
            "NativeShown anchor=Canvas/NativeSpot placement=1\nNativeShown anchor=Canvas/NativeSpot placement=2\n"
            "NativeShown anchor=Canvas/NativeSpot placement=3");

  engine.FindByPath("Screen")->SetActive(false);
  size_t seen = screen->History().size();
  Ads().ShowInterstitial(3);
  EXPECT_EQ(screen->History().size(), seen) << "a hidden screen does not listen";
  // Lets the first interstitial end while the screen is still hidden, so its closing is not heard
  // either.
  engine.Step(0.1);
  engine.FindByPath("Screen")->SetActive(true);
  Ads().ShowInterstitial(3);
  EXPECT_EQ(TextOf("Last"), "InterstitialShown placement=3");

  // After the scene is gone the service's notifications must not reach the freed screen.
  ASSERT_TRUE(engine.LoadScene("Elsewhere"));
  engine.Step(0.1);
  // Clears the earlier lines, so the search below can only find something written after the scene
  // was replaced.
  engine.GetLog().Clear();
  Ads().ShowInterstitial(1);
  Ads().Initialize(false);
  engine.Step(0.1);
  EXPECT_FALSE(engine.GetLog().Contains("AdSample:"));
}

TEST_F(AdSampleScreenTest, MissingAnchorsAreNamedInTheAnswer) {
  // This screen has no labels, toggle or anchors set, so the calls below also run without any of
  // those fields.
  Open(R"({"objects": [{"name": "Screen", "components": [{"type": "AdSampleScreen"}]}]})");
  InitializeService();
  screen->ShowNative(3);
  screen->ShowIcon(0);
  screen->HideIcon(0);
  EXPECT_TRUE(
      engine.GetLog().HasLevel(LogLevel::Warning, "AdSample: native placement 3: no nativeAnchor set on the screen"));
  EXPECT_TRUE(
      engine.GetLog().HasLevel(LogLevel::Warning, "AdSample: icon placement 0: no iconAnchor set on the screen"));
  EXPECT_FALSE(Ads().Native(3).has_value());
  // The refusal has to come before the service is asked, so the journal must hold no trace of the
  // call.
  EXPECT_FALSE(engine.StandIns().Journal().Has("ShowIcon"));
}

// The shipped screen: every button is bound to an operation that reaches the service, and none of
// its bindings is refused.
TEST(AdSampleScreenShipped, EveryButtonAsksTheServiceForSomething) {
  EngineOptions shipped;
  shipped.contentDir = HEDGEROW_CONTENT_DIR;
  Engine engine{shipped};
  RegisterStartupComponents(engine.Types());
  ASSERT_TRUE(engine.LoadScene("AdMediatorSample"));
  engine.Step(0.1);
  // Initialised first, because an uninitialised service would refuse the shows that the buttons
  // ask for.
  engine.StandIns().Ads().Initialize(true);
  engine.Step(0.1);
  std::vector<Button*> buttons;
  // The buttons are gathered first and clicked afterwards, so no click runs while the objects are
  // being walked.
  engine.VisitObjects([&](GameObject& o) {
    if (auto* b = o.GetComponent<Button>()) buttons.push_back(b);
  });
  // Guards against an empty or nearly empty list, with which the loop below would pass without
  // testing much.
  ASSERT_GT(buttons.size(), 20u);
  ServiceJournal& journal = engine.StandIns().Journal();
  for (Button* b : buttons) {
    SCOPED_TRACE(b->Object().Path());
    size_t before = journal.Size();
    ASSERT_TRUE(b->Click());
    EXPECT_GT(journal.Size(), before) << "the button reached no service call";
    engine.Step(0.1);  // lets an interstitial or video end before the next button
  }
  // A line at any other level than Info fails the test, including one logged while the scene was
  // loading.
  for (auto& line : engine.GetLog().Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

}  // namespace
}  // namespace hedgerow
