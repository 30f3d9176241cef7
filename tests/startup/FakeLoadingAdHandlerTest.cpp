/*
 * Checks the overlay that stands over a paused game: its Continue button appears after three real
 * seconds, and closing it sets the time scale back to 1 and runs two callbacks. A test builds the
 * scene with StartOverlay, opens the overlay with OpenPaused, lets time pass with Run, then closes
 * through the button or by calling Close. Results are read from three places: `calls` for the C++
 * callbacks, the Tally on Log for the scene bindings, and the service journal for the ads.
 */
#include "StartupFixture.h"
#include "core/AdsManager.h"
#include "platform/ui/Button.h"
#include "startup/FakeLoadingAdHandler.h"

namespace hedgerow::startuptest {
namespace {

// A bare list of objects without enclosing brackets: Start wraps it in a scene, and StartOverlay
// can append one more object with a leading comma. Overlay starts inactive, so its wait and its
// onEnable binding begin when a test opens it.
const char* kOverlay = R"(
  {"name": "Overlay", "active": false, "components": [{"type": "FakeLoadingAdHandler",
     "timeToEnable_Cross_BTN": 3.0, "tapToContinue_BTN": "@Overlay/Continue", "nativeAD_GB": "@Overlay/NativeArea",
     "onEnable": [{"target": "@Log", "component": "Tally", "operation": "Hit", "argument": "enable"}],
     "onDisable": [{"target": "@Log", "component": "Tally", "operation": "Hit", "argument": "disable"}]}],
   "children": [
     {"name": "Continue", "components": [{"type": "Button", "onClick": [
        {"target": "@Overlay", "component": "FakeLoadingAdHandler", "operation": "Close"}]}]},
     {"name": "NativeArea"}]},
  {"name": "Log", "components": [{"type": "Tally"}]})";

class FakeLoadingAdHandlerTest : public StartupTest {
 protected:
  void StartOverlay(bool withAdsManager) {
    std::string objects = kOverlay;
    if (withAdsManager) objects += R"(, {"name": "Ads", "components": [{"type": "AdsManager"}]})";
    Start(objects);
    overlay = Get<FakeLoadingAdHandler>("Overlay");
    ASSERT_NE(overlay, nullptr);
    overlay->previousAds_Function = [this] { calls.push_back("previousAds"); };
    overlay->gameCompleteStarsAndCounter = [this] { calls.push_back("stars"); };
  }
  // The overlay also runs its callbacks when its scene goes away, which outlives `calls`.
  void TearDown() override {
    // Members of a derived class are destroyed before those of its base, so `calls` goes before
    // `engine`; gtest runs TearDown ahead of both. `overlay` is null if StartOverlay did not find
    // the component.
    if (overlay) overlay->previousAds_Function = overlay->gameCompleteStarsAndCounter = nullptr;
  }
  // As the mission outcome does: the game is paused behind the overlay.
  void OpenPaused() {
    engine.SetTimeScale(0);
    SetActive("Overlay", true);
  }
  bool ClickContinue() { return Get<Button>("Overlay/Continue")->Click(); }
  std::vector<std::string>& Bound() { return Get<Tally>("Log")->hits; }

  FakeLoadingAdHandler* overlay = nullptr;
  std::vector<std::string> calls;
};

TEST_F(FakeLoadingAdHandlerTest, ContinueButtonAppearsAfterItsDelayInRealTimeWhilePaused) {
  StartOverlay(false);
  OpenPaused();
  EXPECT_FALSE(Active("Overlay/Continue"));
  EXPECT_FLOAT_EQ(overlay->time, 3.0f);
  Run(2.9);
  EXPECT_FALSE(Active("Overlay/Continue"));
  // 2.9 + 0.2 = 3.1 s: the two runs bracket the 3.0 s from the scene text. The time scale is 0
  // throughout, so a wait in game time would never end.
  Run(0.2);
  EXPECT_TRUE(Active("Overlay/Continue"));
  EXPECT_EQ(engine.GetTime().gameTime, 0.0) << "the game stayed paused";
  EXPECT_EQ(engine.TimeScale(), 0.0);
}

TEST_F(FakeLoadingAdHandlerTest, ClosingResumesTimeAndRunsBothCallbacksEveryTime) {
  StartOverlay(false);
  OpenPaused();
  EXPECT_EQ(Bound(), std::vector<std::string>{"enable"});
  Run(3.1);
  ASSERT_TRUE(ClickContinue());
  EXPECT_FALSE(Active("Overlay"));
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"previousAds", "stars"}));
  EXPECT_EQ(Bound(), (std::vector<std::string>{"enable", "disable"}));

  // Nobody set new callbacks: the same ones run again.
  OpenPaused();
  Run(3.1);
  ASSERT_TRUE(ClickContinue());
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"previousAds", "stars", "previousAds", "stars"}));
  EXPECT_TRUE(overlay->previousAds_Function && overlay->gameCompleteStarsAndCounter);
}

TEST_F(FakeLoadingAdHandlerTest, ReopenedBeforeTheDelayWaitsAFullDelayAgain) {
  StartOverlay(false);
  OpenPaused();
  Run(2.0);
  // Closed by a direct call, because after 2.0 of 3.0 s the Continue button is not there to click.
  overlay->Close();
  OpenPaused();
  // Four seconds after the first opening, a leftover first wait would have shown the button at 3.0
  // s. The second wait stands at 2.0 s, and the next run takes it to 3.1 s.
  Run(2.0);
  EXPECT_FALSE(Active("Overlay/Continue")) << "the first opening's wait ended when the overlay closed";
  Run(1.1);
  EXPECT_TRUE(Active("Overlay/Continue"));
}

TEST_F(FakeLoadingAdHandlerTest, ShowsAndHidesItsAdsThroughTheAdsManager) {
  StartOverlay(true);
  AdsManager* ads = AdsManager::Instance.Get();
  ASSERT_NE(ads, nullptr);
  // The view number is asked from the manager, so the test holds whichever number it hands out;
  // the placement is fixed at 12.
  const std::string banner = "view=" + std::to_string(ads->FirstBannerView()) + " placement=12";

  // The journal size serves as a mark: Lines(opened) returns what was written after it. Count
  // below looks at the whole journal, so it also rules out a banner shown before the opening.
  size_t opened = Journal().Size();
  OpenPaused();
  auto openCalls = Journal().Lines(opened);
  EXPECT_EQ(Journal().Count("ShowBanner"), 1u);
  EXPECT_TRUE(Journal().Has("ShowBanner", banner)) << ::testing::PrintToString(openCalls);
  EXPECT_TRUE(Journal().Has("ShowNative", "placement=12 anchor=Overlay/NativeArea"));
  EXPECT_EQ(overlay->nativeIndex, 12);

  Run(3.1);
  size_t closed = Journal().Size();
  ASSERT_TRUE(ClickContinue());
  auto closeCalls = Journal().Lines(closed);
  auto has = [&](const std::string& line) {
    return std::find(closeCalls.begin(), closeCalls.end(), line) != closeCalls.end();
  };
  EXPECT_TRUE(has("HideBanner view=" + std::to_string(ads->FirstBannerView())));
  // The second view is hidden too, although the opening showed a banner just once, in the first
  // view.
  EXPECT_TRUE(has("HideBanner view=" + std::to_string(ads->SecondBannerView())));
  EXPECT_TRUE(has("HideNative placement=12")) << ::testing::PrintToString(closeCalls);
}

TEST_F(FakeLoadingAdHandlerTest, WithoutAnAdsManagerOnlyTheAdsAreSkipped) {
  StartOverlay(false);
  OpenPaused();
  Run(3.1);
  ASSERT_TRUE(ClickContinue());
  EXPECT_FALSE(Journal().Has("ShowBanner"));
  EXPECT_FALSE(Journal().Has("ShowNative"));
  EXPECT_FALSE(Journal().Has("HideNative"));
  EXPECT_EQ(calls, (std::vector<std::string>{"previousAds", "stars"}));
  EXPECT_EQ(engine.TimeScale(), 1.0);
}

TEST_F(FakeLoadingAdHandlerTest, ACallbackMayReplaceItselfWhileItRuns) {
  StartOverlay(false);
  // Cleared so that `calls` holds nothing but what the self-replacing callback and its successor
  // write.
  overlay->gameCompleteStarsAndCounter = nullptr;
  // The lambda owns `tag`, and assigning to previousAds_Function would destroy a callable run
  // straight from that member. The handler must therefore keep the running one alive until it
  // returns, and must not put it back afterwards, or the second Close would add "first" again.
  overlay->previousAds_Function = [this, tag = std::string("first")] {
    overlay->previousAds_Function = [this] { calls.push_back("second"); };
    calls.push_back(tag);  // reads the capture after the assignment above
  };
  OpenPaused();
  overlay->Close();
  OpenPaused();
  overlay->Close();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace hedgerow::startuptest
