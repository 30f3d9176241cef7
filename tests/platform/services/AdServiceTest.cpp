/*
 * Exercises AdStandIn, an ad service that runs on a test-controlled clock. The fixture subscribes
 * to its events and writes each one as a line of text into a shared list, which tests compare with
 * the exact lines they expect. Shows are answered inside the call, while initialization, loads,
 * closings and refreshes wait for Tick. A test therefore makes its calls, moves time on with
 * Frame, and collects the lines with Heard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "platform/services/AdStandIn.h"

using namespace hedgerow;

namespace {

class Ads : public ::testing::Test, protected test::ServiceParts {
 protected:
  Ads() {
    // Every notification lands in one list, in the order raised.
    auto watch = [this](Event<const AdEvent&>& event, const char* name) {
      // The line is the event name followed by its fields, such as "BannerShown view=1
      // placement=2". The name is captured as a pointer, which is fine for the string literals
      // passed below.
      event.Subscribe([this, name](const AdEvent& e) { heard.push_back(std::string(name) + " " + e.ToString()); });
    };
    // This event carries no AdEvent, so it cannot go through watch.
    ads.InitializationSucceeded.Subscribe([this] { heard.push_back("InitializationSucceeded"); });
    watch(ads.InterstitialShown, "InterstitialShown");
    watch(ads.InterstitialFailedToShow, "InterstitialFailedToShow");
    watch(ads.InterstitialClosed, "InterstitialClosed");
    watch(ads.InterstitialClicked, "InterstitialClicked");
    watch(ads.RewardedShown, "RewardedShown");
    watch(ads.RewardedFailedToShow, "RewardedFailedToShow");
    watch(ads.RewardedLoaded, "RewardedLoaded");
    watch(ads.RewardedFailedToLoad, "RewardedFailedToLoad");
    watch(ads.RewardedClosed, "RewardedClosed");
    watch(ads.RewardedClicked, "RewardedClicked");
    watch(ads.RewardedCompleted, "RewardedCompleted");
    watch(ads.BannerShown, "BannerShown");
    watch(ads.BannerRefreshed, "BannerRefreshed");
    watch(ads.BannerFailedToShow, "BannerFailedToShow");
    watch(ads.BannerClicked, "BannerClicked");
    watch(ads.IconClosed, "IconClosed");
    watch(ads.IconClicked, "IconClicked");
    watch(ads.IconShown, "IconShown");
    watch(ads.IconRefreshed, "IconRefreshed");
    watch(ads.IconFailedToShow, "IconFailedToShow");
    watch(ads.NativeShown, "NativeShown");
    watch(ads.NativeFailedToShow, "NativeFailedToShow");
  }

  // Moves the clock first and then ticks once, so the tick sees the new time. However long the
  // frame, it is a single tick.
  void Frame(double seconds = 1.0 / 30) {
    realTime += seconds;
    ads.Tick();
  }
  // Drops the initialization line, so that the lists expected by the tests start with their own
  // calls.
  void StartService() {
    ads.Initialize(true);
    Frame();
    heard.clear();
  }
  // Returns the lines and empties the list, so each call covers only what was raised since the one
  // before.
  std::vector<std::string> Heard() {
    auto h = heard;
    heard.clear();
    return h;
  }

  // Base classes are constructed before members, so the log, clock and journal already exist when
  // the service is built on them.
  AdStandIn ads{log, clock, journal};
  std::vector<std::string> heard;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(Ads, InitializationSucceedsOnTheFirstTickAfterTheCall) {
  ads.Initialize(false);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(ads.IsInitialized());
  // The consent flag can be read at once, although initialization itself waits for the tick.
  EXPECT_EQ(ads.Consent(), false);
  Frame();
  EXPECT_EQ(Heard(), Lines{"InitializationSucceeded"});
  EXPECT_TRUE(ads.IsInitialized());
  // A further tick must not raise the event a second time.
  Frame();
  EXPECT_TRUE(heard.empty());

  // Consent given later restarts the service with the new flag; two calls in a frame raise once.
  ads.Initialize(true);
  ads.Initialize(true);
  Frame();
  EXPECT_EQ(Heard(), Lines{"InitializationSucceeded"});
  EXPECT_EQ(ads.Consent(), true);
  // Every call is journalled, one with false and two with true, although only two notifications
  // were raised.
  EXPECT_EQ(journal.Count("Initialize"), 3u);
}

TEST_F(Ads, EveryShowFailsUntilInitializationHasSucceeded) {
  ads.SetRewardedAvailable(true);
  int view = ads.CreateBannerView("banner");
  ads.ShowBanner(view, 1);
  ads.ShowInterstitial(2);
  ads.ShowNative(3, "NativeAnchor");
  ads.ShowIcon("IconAnchor", 5, true, false);
  ads.ShowRewarded(11);
  // Unlike the shows, a load is not answered inside the call, so it adds no line to the list
  // below.
  ads.LoadRewarded(11);
  // Availability was switched on above, but it does not count until the service is initialized.
  EXPECT_FALSE(ads.IsRewardedAvailable(11));
  EXPECT_EQ(Heard(), (Lines{"BannerFailedToShow view=1 placement=1 error=not initialized",
                            "InterstitialFailedToShow placement=2 error=not initialized",
                            "NativeFailedToShow anchor=NativeAnchor placement=3 error=not initialized",
                            "IconFailedToShow anchor=IconAnchor placement=5 error=not initialized",
                            "RewardedFailedToShow placement=11 error=not initialized"}));
  EXPECT_EQ(ads.VisibleBanner(view), std::nullopt);
  EXPECT_EQ(ads.OnScreen(), std::nullopt);
  // The load was queued before the service started, and fails when it is answered.
  ads.Initialize(true);
  Frame();
  // The order matters: the tick answers the waiting load before it completes initialization, so
  // that load still fails.
  EXPECT_EQ(Heard(), (Lines{"RewardedFailedToLoad placement=11 error=not initialized", "InitializationSucceeded"}));
  // The failed load does not take away the availability set at the start.
  EXPECT_TRUE(ads.IsRewardedAvailable(11));
}

TEST_F(Ads, TracksTheBannerOfEachView) {
  StartService();
  int first = ads.CreateBannerView("banner");
  int second = ads.CreateBannerView("big banner");
  EXPECT_NE(first, second);
  ads.ShowBanner(first, 2);
  ads.ShowBanner(second, 4);
  EXPECT_EQ(ads.VisibleBanner(first), 2);
  EXPECT_EQ(ads.VisibleBanner(second), 4);
  ads.ShowBanner(first, 6);  // replaces the banner in that view only
  // Hiding raises no event, so the list below holds only the three shows.
  ads.HideBanner(second);
  EXPECT_EQ(ads.VisibleBanner(first), 6);
  EXPECT_EQ(ads.VisibleBanner(second), std::nullopt);
  EXPECT_EQ(Heard(), (Lines{"BannerShown view=1 placement=2", "BannerShown view=2 placement=4",
                            "BannerShown view=1 placement=6"}));

  ads.DestroyBannerView(second);
  EXPECT_FALSE(ads.HasBannerView(second));
  // The id of a destroyed view stays invalid: the show fails with an event, and the log gets the
  // message too.
  ads.ShowBanner(second, 9);
  EXPECT_EQ(Heard(), Lines{"BannerFailedToShow view=2 placement=9 error=no banner view 2"});
  EXPECT_TRUE(log.Contains("no banner view 2"));
  ads.SetFill(AdKind::Banner, false);
  ads.ShowBanner(first, 1);
  EXPECT_EQ(Heard(), Lines{"BannerFailedToShow view=1 placement=1 error=no fill"});
  // A show that fails for lack of fill leaves the earlier banner in place.
  EXPECT_EQ(ads.VisibleBanner(first), 6);
}

TEST_F(Ads, RewardedVideoIsShownThenCompletedAndClosedOnTheNextTick) {
  StartService();
  ads.SetRewardedAvailable(true);
  ASSERT_TRUE(ads.IsRewardedAvailable(11));
  ads.ShowRewarded(11);
  EXPECT_EQ(Heard(), Lines{"RewardedShown placement=11"});
  EXPECT_EQ(ads.OnScreen(), std::make_pair(AdKind::Rewarded, 11));
  EXPECT_FALSE(ads.IsRewardedAvailable(11)) << "a shown video is used up";
  // No play length was set, so the video ends on the very next tick. Completion is raised before
  // closing.
  Frame();
  EXPECT_EQ(Heard(), (Lines{"RewardedCompleted placement=11", "RewardedClosed placement=11"}));
  EXPECT_EQ(ads.OnScreen(), std::nullopt);

  ads.ShowRewarded(11);
  EXPECT_EQ(Heard(), Lines{"RewardedFailedToShow placement=11 error=no video loaded"});
  // The load makes the video available only when the tick answers it; until then nothing is raised
  // and the placement stays unavailable.
  ads.LoadRewarded(11);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(ads.IsRewardedAvailable(11));
  Frame();
  EXPECT_EQ(Heard(), Lines{"RewardedLoaded placement=11"});
  EXPECT_TRUE(ads.IsRewardedAvailable(11));
}

TEST_F(Ads, RewardedVideoPlaysForItsLengthInRealSeconds) {
  StartService();
  ads.SetRewardedAvailable(true);
  ads.SetRewardedPlayLength(30);
  ads.ShowRewarded(11);
  // Discards the RewardedShown line, so the list checked further down starts with the click.
  Heard();
  Frame(10);
  // 10 + 19.5 = 29.5 seconds, just short of the 30 set above. The later half second completes the
  // video.
  Frame(19.5);
  EXPECT_TRUE(heard.empty());
  // An interstitial cannot open over a rewarded video, and the error names what is blocking it.
  ads.ShowInterstitial(2);
  EXPECT_EQ(Heard(), Lines{"InterstitialFailedToShow placement=2 error=a rewarded video is already on screen"});
  EXPECT_TRUE(ads.UserClicks(AdKind::Rewarded, 11));
  // A click counts only for the placement on screen, which is 11.
  EXPECT_FALSE(ads.UserClicks(AdKind::Rewarded, 4));
  Frame(0.5);
  EXPECT_EQ(Heard(),
            (Lines{"RewardedClicked placement=11", "RewardedCompleted placement=11", "RewardedClosed placement=11"}));

  // Closed early by the player: no completion.
  ads.SetRewardedAvailable(true);
  ads.ShowRewarded(11);
  EXPECT_TRUE(ads.UserClosesAd());
  // Runs well past the 30-second length to show that no late completion follows an early close.
  Frame(60);
  EXPECT_EQ(Heard(), (Lines{"RewardedShown placement=11", "RewardedClosed placement=11"}));
}

TEST_F(Ads, RewardedAvailabilityFollowsTheFillOfEachPlacement) {
  StartService();
  ads.SetRewardedAvailable(true);
  // The one-argument form above covers placements in general; this one overrides placement 5
  // alone.
  ads.SetRewardedAvailable(5, false);
  EXPECT_TRUE(ads.IsRewardedAvailable(11));
  EXPECT_FALSE(ads.IsRewardedAvailable(5));
  ads.LoadRewarded(5);
  ads.LoadRewarded(11);
  Frame();
  // Both loads are answered in the same tick, in the order they were asked for.
  EXPECT_EQ(Heard(), (Lines{"RewardedFailedToLoad placement=5 error=no fill", "RewardedLoaded placement=11"}));

  ads.SetRewardedAvailable(false);
  EXPECT_FALSE(ads.IsRewardedAvailable(11));
  ads.ShowRewarded(11);
  EXPECT_EQ(Heard(), Lines{"RewardedFailedToShow placement=11 error=no video loaded"});
  // Queries are journalled with their answer. Placement 11 was asked about twice, first answering
  // true and then false, so exactly one entry matches.
  EXPECT_EQ(journal.Count("IsRewardedAvailable", "placement=11 -> false"), 1u);
}

TEST_F(Ads, InterstitialIsShownThenClosed) {
  StartService();
  ads.SetInterstitialLength(5);
  ads.ShowInterstitial(7);
  EXPECT_EQ(Heard(), Lines{"InterstitialShown placement=7"});
  // The refused show must not disturb placement 7, which can still be clicked and closes on time.
  ads.ShowInterstitial(1);
  EXPECT_EQ(Heard(), Lines{"InterstitialFailedToShow placement=1 error=an interstitial is already on screen"});
  EXPECT_TRUE(ads.UserClicks(AdKind::Interstitial, 7));
  // 4 seconds of the 5 pass without a closing; the next single second brings it.
  Frame(4);
  EXPECT_EQ(Heard(), Lines{"InterstitialClicked placement=7"});
  Frame(1);
  EXPECT_EQ(Heard(), Lines{"InterstitialClosed placement=7"});
  ads.SetFill(AdKind::Interstitial, false);
  ads.ShowInterstitial(7);
  EXPECT_EQ(Heard(), Lines{"InterstitialFailedToShow placement=7 error=no fill"});
}

TEST_F(Ads, NativeAndIconAdsByPlacement) {
  StartService();
  ads.ShowNative(3, AdRect{10, 20, 300, 250});
  // A native ad is placed either by a rectangle or by an anchor name. Only the second kind has an
  // anchor in its event line.
  ads.ShowNative(9, "HUD/NativeAnchor");
  ASSERT_TRUE(ads.Native(3));
  EXPECT_FLOAT_EQ(ads.Native(3)->rect->width, 300);
  EXPECT_EQ(ads.Native(9)->anchor, "HUD/NativeAnchor");
  ads.HideNative(3);
  EXPECT_FALSE(ads.Native(3));
  EXPECT_TRUE(journal.Has("ShowNative", "placement=3 rect=10,20,300,250"));

  ads.ShowIcon("TopBar/Icon", 5, true, false);
  // Same placement as the icon before but a different anchor. Icons are told apart by both, so the
  // two exist side by side with their own flags.
  ads.ShowIcon("Shop/Icon", 5, false, true);
  EXPECT_TRUE(ads.Icon("TopBar/Icon", 5)->pulse);
  EXPECT_TRUE(ads.Icon("Shop/Icon", 5)->repeatForever);
  EXPECT_TRUE(ads.UserClicksIcon("Shop/Icon", 5));
  EXPECT_TRUE(ads.UserClosesIcon("Shop/Icon", 5));
  // The icon is already gone, so a second close reports false and raises nothing.
  EXPECT_FALSE(ads.UserClosesIcon("Shop/Icon", 5));
  // Destroying removes the icon without an event, unlike a close by the user, so the list below
  // has only one IconClosed line.
  ads.DestroyIcon("TopBar/Icon", 5);
  EXPECT_FALSE(ads.Icon("TopBar/Icon", 5));
  EXPECT_FALSE(ads.UserClicks(AdKind::Icon, 5));
  EXPECT_EQ(Heard(), (Lines{"NativeShown placement=3", "NativeShown anchor=HUD/NativeAnchor placement=9",
                            "IconShown anchor=TopBar/Icon placement=5", "IconShown anchor=Shop/Icon placement=5",
                            "IconClicked anchor=Shop/Icon placement=5", "IconClosed anchor=Shop/Icon placement=5"}));
}

TEST_F(Ads, VisibleBannersAndIconsRefreshEveryInterval) {
  StartService();
  ads.SetRefreshInterval(30);
  int view = ads.CreateBannerView("banner");
  ads.ShowBanner(view, 6);
  ads.ShowIcon("Icon", 5, false, false);
  EXPECT_TRUE(ads.UserClicks(AdKind::Banner, 6));
  Heard();
  // 29 seconds is one short of the interval; the next second refreshes banner and icon together.
  Frame(29);
  EXPECT_TRUE(heard.empty());
  Frame(1);
  EXPECT_EQ(Heard(), (Lines{"BannerRefreshed view=1 placement=6", "IconRefreshed anchor=Icon placement=5"}));
  // A hidden banner drops out of the refresh, while the icon goes on into its second interval.
  ads.HideBanner(view);
  Frame(30);
  EXPECT_EQ(Heard(), Lines{"IconRefreshed anchor=Icon placement=5"});
}

TEST_F(Ads, HandlersCallingBackIntoTheServiceSeeTheirWorkOnTheNextTick) {
  // As the consent flow does: load a video once the service is up.
  ads.SetRewardedAvailable(true);
  // This load is requested in the middle of a tick. It must wait for the following one, which is
  // why two frames are checked separately below.
  ads.InitializationSucceeded.Subscribe([this] { ads.LoadRewarded(11); });
  // As a screen chaining ads does: the next interstitial as soon as one closes.
  bool chained = false;
  ads.InterstitialClosed.Subscribe([&](const AdEvent&) {
    // The flag limits the chain to one extra ad; otherwise every closing would open another.
    if (!chained) ads.ShowInterstitial(2);
    chained = true;
  });
  ads.Initialize(true);
  Frame();
  EXPECT_EQ(Heard(), Lines{"InitializationSucceeded"});
  Frame();
  EXPECT_EQ(Heard(), Lines{"RewardedLoaded placement=11"});
  ads.ShowInterstitial(1);
  Frame();
  // The second interstitial opens within the tick that closed the first, but its own closing is
  // left for a later tick.
  EXPECT_EQ(Heard(), (Lines{"InterstitialShown placement=1", "InterstitialClosed placement=1",
                            "InterstitialShown placement=2"}));
}

TEST_F(Ads, CompletedHandlerMayUnsubscribeWhileTheNotificationIsRaised) {
  StartService();
  ads.SetRewardedAvailable(true);
  int granted = 0;
  // Declared before the handler, which captures it by reference, because the value is known only
  // once Subscribe returns.
  Event<const AdEvent&>::Token token = 0;
  token = ads.RewardedCompleted.Subscribe([&](const AdEvent&) {
    ++granted;
    // Removes the handler while its own event is being raised. This must not upset the other
    // subscribers.
    ads.RewardedCompleted.Unsubscribe(token);
  });
  for (int i = 0; i < 2; ++i) {
    ads.ShowRewarded(11);
    Frame();
    // Each show uses the video up, so the second round needs a new load and a tick to answer it.
    ads.LoadRewarded(11);
    Frame();
  }
  EXPECT_EQ(granted, 1);
  // The fixture's own handler stayed subscribed and heard both.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "RewardedCompleted placement=11"), 2);
}

TEST_F(Ads, RecordsPlatformUtilityCalls) {
  ads.CallUtility("showExitDialog");
  EXPECT_TRUE(journal.Has("CallUtility", "showExitDialog"));
  EXPECT_FALSE(log.Contains("no platform utility"));
  // An unknown utility name is reported in the log and does not throw.
  ads.CallUtility("showRateDialog");
  EXPECT_TRUE(log.Contains("no platform utility method \"showRateDialog\""));
}
