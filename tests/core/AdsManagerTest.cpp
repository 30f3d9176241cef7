#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/AdsManager.h"

using namespace hedgerow;

namespace {

// A scene with an AdsManager over an initialised ad service.
struct AdsWorld : test::CoreWorld {
  // The manager is spawned before the service is initialised, so that its handler is already there
  // when the success notification comes. LogsEachNotificationUntilDestroyed checks for the log
  // line this leaves.
  AdsWorld() : manager(Spawn<AdsManager>("Ads")) {
    Ads().Initialize(true);
    engine.Step(0.02);
  }
  AdStandIn& Ads() { return StandIns().Ads(); }

  // The rewarded-video calls journalled from `since` on.
  std::vector<std::string> RewardedCalls(size_t since) {
    // Keeps the three calls in journal order and drops everything else, such as Notify lines. The
    // space after the name makes the whole call name match, not just a prefix of it.
    std::vector<std::string> out;
    for (auto& line : Journal().Lines(since))
      for (const char* call : {"IsRewardedAvailable", "ShowRewarded", "LoadRewarded"})
        if (line.rfind(std::string(call) + " ", 0) == 0) out.push_back(line);
    return out;
  }
  // Counts whole-line matches, so the placement at the end of a text must match too.
  size_t LogCount(const std::string& text) {
    auto lines = GetLog().Lines();
    return std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
  }

  AdsManager* manager;
};

// Stands in for the main menu and the gameplay HUD; notes whether the video had been shown
// when the reward was granted.
struct Peers : Trackable, RewardListener {
  explicit Peers(AdsWorld& world) : w(world) {}
  void Install() {
    // One object listens for all three kinds, and TakeReward sorts them out again. Installing is a
    // separate call so that a case can run with no listener at all.
    for (int kind : {AdsManager::MODE_FREECOINS, AdsManager::MODE_DOUBLE_COINS, AdsManager::MODE_REVIVE})
      AdsManager::SetRewardListener(kind, this);
  }
  void TakeReward(int kind) override {
    // A kind that is neither free coins nor double coins is counted as a revive.
    Take(kind == AdsManager::MODE_FREECOINS ? coins : kind == AdsManager::MODE_DOUBLE_COINS ? doubled : revived);
  }
  void Take(int& counter) {
    ++counter;
    // Once true it stays true, so a single reward granted after the video was shown is enough to
    // be noticed.
    grantedAfterShow = grantedAfterShow || w.Journal().Has("ShowRewarded");
  }
  AdsWorld& w;
  int coins = 0, doubled = 0, revived = 0;
  bool grantedAfterShow = false;
};

// The order is part of the expectation: ask, show, then load the next video. Without a video the
// show drops out, but the load is still requested.
const std::vector<std::string> kShownAndLoaded = {"IsRewardedAvailable placement=11 -> true",
                                                  "ShowRewarded placement=11", "LoadRewarded placement=11"};
const std::vector<std::string> kOnlyLoaded = {"IsRewardedAvailable placement=11 -> false", "LoadRewarded placement=11"};

}  // namespace

TEST(AdsManager, InstanceIsSetWhenCreated) {
  AdsWorld w;
  EXPECT_EQ(AdsManager::Instance.Get(), w.manager);
  // A mode of -1 means that no reward is pending.
  EXPECT_EQ(AdsManager::CURRMODE, -1);
}

TEST(AdsManager, RewardedFlowGrantsTheModesRewardWhenAVideoIsAvailable) {
  struct Case {
    const char* name;
    int mode;
    bool available;
    bool peersPresent;
    int coins, doubled, revived;
    const char* logLine;  // "" when no mode line is written
  };
  // With no listener the double-coins mode still writes its log line, but nobody is paid. Without
  // a video there is neither line nor reward. The space at the end of that line is part of the
  // logged text, and the check is exact.
  const Case cases[] = {
      {"free coins", AdsManager::MODE_FREECOINS, true, true, 1, 0, 0, "Rewarded MODE_FREECOINS"},
      {"double coins", AdsManager::MODE_DOUBLE_COINS, true, true, 0, 1, 0, "Rewarded MODE_DOUBLE_COINS "},
      {"revive", AdsManager::MODE_REVIVE, true, true, 0, 0, 1, "Rewarded MODE_REVIVE"},
      {"no pending reward", -1, true, true, 0, 0, 0, ""},
      {"unknown reward kind", 7, true, true, 0, 0, 0, ""},
      {"double coins without a HUD", AdsManager::MODE_DOUBLE_COINS, true, false, 0, 0, 0,
       "Rewarded MODE_DOUBLE_COINS "},
      {"free coins without a video", AdsManager::MODE_FREECOINS, false, true, 0, 0, 0, ""},
      {"revive without a video", AdsManager::MODE_REVIVE, false, true, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the journal and log free of earlier cases; the journal
    // matters because Peers searches all of it.
    AdsWorld w;
    Peers peers(w);
    if (c.peersPresent) peers.Install();
    w.Ads().SetRewardedAvailable(c.available);
    // Taken after the set-up, so calls made while the service started are not compared.
    size_t since = w.Journal().Size();

    AdsManager::CURRMODE = c.mode;
    w.manager->ShowRewarded();

    EXPECT_EQ(w.RewardedCalls(since), c.available ? kShownAndLoaded : kOnlyLoaded);
    EXPECT_EQ(peers.coins, c.coins);
    EXPECT_EQ(peers.doubled, c.doubled);
    EXPECT_EQ(peers.revived, c.revived);
    // The reward comes before the video is put on screen, not when the video is closed.
    EXPECT_FALSE(peers.grantedAfterShow);
    // Looks for all three lines each time, so a line from the wrong mode fails the case too. An
    // empty logLine matches none of them, which means none may appear.
    for (const char* line : {"Rewarded MODE_FREECOINS", "Rewarded MODE_DOUBLE_COINS ", "Rewarded MODE_REVIVE"})
      EXPECT_EQ(w.GetLog().Has(line), std::string(line) == c.logLine) << line;
    // The mode is cleared even when no video was available, so an old request cannot pay out on a
    // later call.
    EXPECT_EQ(AdsManager::CURRMODE, -1);
    // Nobody closes the video in this test, so it is still on screen if it was shown.
    EXPECT_EQ(w.Ads().OnScreen().has_value(), c.available);
  }
}

TEST(AdsManager, ShowingEitherBannerHidesBothFirst) {
  AdsWorld w;
  // The manager keeps two views: ShowBanner uses the first and ShowBigBanner the second.
  // VisibleBanner gives the placement a view shows, or nothing when it is hidden.
  const int first = w.manager->FirstBannerView(), second = w.manager->SecondBannerView();
  ASSERT_TRUE(w.Ads().HasBannerView(first));
  ASSERT_TRUE(w.Ads().HasBannerView(second));

  w.manager->ShowBanner(2);
  EXPECT_EQ(w.Ads().VisibleBanner(first), 2);
  w.manager->ShowBigBanner(4);
  EXPECT_EQ(w.Ads().VisibleBanner(first), std::nullopt);
  EXPECT_EQ(w.Ads().VisibleBanner(second), 4);
  w.manager->ShowBanner(1);
  EXPECT_EQ(w.Ads().VisibleBanner(first), 1);
  EXPECT_EQ(w.Ads().VisibleBanner(second), std::nullopt);
  w.manager->HideBanner();
  EXPECT_EQ(w.Ads().VisibleBanner(first), std::nullopt);
}

TEST(AdsManager, HideBannerCreatesMissingViewsBeforeHiding) {
  AdsWorld w;
  // Removes both views through the service, so the manager still holds ids that no longer exist.
  w.Ads().DestroyBannerView(w.manager->FirstBannerView());
  w.Ads().DestroyBannerView(w.manager->SecondBannerView());
  size_t since = w.Journal().Size();

  w.manager->HideBanner();

  // Read again after the call, because the manager now holds the ids of the new views.
  const int first = w.manager->FirstBannerView(), second = w.manager->SecondBannerView();
  EXPECT_TRUE(w.Ads().HasBannerView(first));
  EXPECT_TRUE(w.Ads().HasBannerView(second));
  auto lines = w.Journal().Lines(since);
  // Both creations come before both hides. Hiding a view that does not exist would log the message
  // checked for at the end.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("CreateBannerView", 0), 0u);
  EXPECT_EQ(lines[1].rfind("CreateBannerView", 0), 0u);
  EXPECT_EQ(lines[2], "HideBanner view=" + std::to_string(first));
  EXPECT_EQ(lines[3], "HideBanner view=" + std::to_string(second));
  EXPECT_FALSE(w.GetLog().Contains("no banner view"));
}

TEST(AdsManager, BannerViewsAreCreatedAnewOnActivationAndReleasedWithTheManager) {
  AdsWorld w;
  const int oldFirst = w.manager->FirstBannerView();
  w.manager->ShowBanner(2);
  // Switching the object off and on again runs the manager's activation a second time.
  w.manager->Object().SetActive(false);
  w.manager->Object().SetActive(true);

  EXPECT_NE(w.manager->FirstBannerView(), oldFirst);
  EXPECT_TRUE(w.Ads().HasBannerView(w.manager->FirstBannerView()));
  // No banner is left behind in a view nobody can reach.
  EXPECT_FALSE(w.Ads().HasBannerView(oldFirst));

  const int first = w.manager->FirstBannerView(), second = w.manager->SecondBannerView();
  w.engine.Destroy(&w.manager->Object());
  // The destroyed manager releases its views during this step, so the ids had to be read
  // beforehand.
  w.engine.Step(0.02);
  EXPECT_FALSE(w.Ads().HasBannerView(first));
  EXPECT_FALSE(w.Ads().HasBannerView(second));
}

TEST(AdsManager, PassesInterstitialNativeAndIconAdsToTheService) {
  AdsWorld w;
  GameObject* canvas = w.engine.CreateObject("Canvas");
  GameObject* anchor = w.engine.CreateObject("Anchor", canvas);

  w.manager->ShowIntertititalAds(7);
  // The pair is the kind of ad and its placement, here the 7 passed in.
  EXPECT_EQ(w.Ads().OnScreen(), std::make_pair(AdKind::Interstitial, 7));

  w.manager->ShowNativeAds(anchor, 3);
  ASSERT_TRUE(w.Ads().Native(3));
  // The service knows an anchor by its path in the scene, so the child of Canvas reads as
  // Canvas/Anchor.
  EXPECT_EQ(w.Ads().Native(3)->anchor, "Canvas/Anchor");
  w.manager->HideNativeAds(3);
  EXPECT_FALSE(w.Ads().Native(3));

  w.manager->ShowIconAds(anchor, 5);
  auto icon = w.Ads().Icon("Canvas/Anchor", 5);
  ASSERT_TRUE(icon);
  EXPECT_TRUE(icon->pulse);
  // The manager asks for a pulsing icon that does not repeat for ever; the caller has no say in
  // either.
  EXPECT_FALSE(icon->repeatForever);
  w.manager->HideIconAds(anchor, 5);
  EXPECT_FALSE(w.Ads().Icon("Canvas/Anchor", 5));

  // A missing anchor is skipped.
  size_t since = w.Journal().Size();
  w.manager->ShowNativeAds(nullptr, 3);
  w.manager->ShowIconAds(nullptr, 5);
  w.manager->HideIconAds(nullptr, 5);
  EXPECT_TRUE(w.Journal().Lines(since).empty());
}

TEST(AdsManager, LogsEachNotificationUntilDestroyed) {
  AdsWorld w;
  EXPECT_TRUE(w.GetLog().Has("AdsManager: ad mediator initialized"));

  AdStandIn& ads = w.Ads();
  // Lists the ad events the manager must handle. An event it newly subscribes to belongs here as
  // well, or a handler left behind after destruction would go unnoticed.
  std::vector<const Event<const AdEvent&>*> events = {&ads.InterstitialShown,  &ads.InterstitialFailedToShow,
                                                      &ads.InterstitialClosed, &ads.InterstitialClicked,
                                                      &ads.RewardedShown,      &ads.RewardedFailedToShow,
                                                      &ads.RewardedLoaded,     &ads.RewardedFailedToLoad,
                                                      &ads.RewardedClosed,     &ads.RewardedClicked,
                                                      &ads.RewardedCompleted,  &ads.BannerShown,
                                                      &ads.BannerRefreshed,    &ads.BannerFailedToShow,
                                                      &ads.BannerClicked,      &ads.IconClosed,
                                                      &ads.IconClicked,        &ads.IconShown,
                                                      &ads.IconRefreshed,      &ads.IconFailedToShow,
                                                      &ads.NativeShown,        &ads.NativeFailedToShow};
  // A count of exactly one shows that the manager subscribed, and did so only once.
  for (auto* event : events) EXPECT_EQ(event->HandlerCount(), 1u);
  EXPECT_EQ(ads.InitializationSucceeded.HandlerCount(), 1u);

  // A click on the rewarded video goes to the handler of a shown one.
  ads.SetRewardedAvailable(true);
  ads.ShowRewarded(11);
  ads.UserClicks(AdKind::Rewarded, 11);
  // One line comes from showing the video and the second from the click, which is logged with the
  // same text.
  EXPECT_EQ(w.LogCount("AdsManager: rewarded video shown placement=11"), 2u);
  ads.UserClosesAd();
  EXPECT_TRUE(w.GetLog().Has("AdsManager: rewarded video closed placement=11"));

  w.engine.Destroy(&w.manager->Object());
  w.engine.Step(0.02);
  for (auto* event : events) EXPECT_EQ(event->HandlerCount(), 0u);
  EXPECT_EQ(ads.InitializationSucceeded.HandlerCount(), 0u);
  ads.ShowInterstitial(1);
  // The service still sends its notification, so the missing log line below is due to the
  // manager's handler being gone.
  EXPECT_TRUE(w.Journal().Has("Notify", "InterstitialShown placement=1"));
  EXPECT_FALSE(w.GetLog().Contains("AdsManager: interstitial shown"));
}
