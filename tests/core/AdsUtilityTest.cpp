#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"
#include "core/AdsManager.h"
#include "core/AdsUtility.h"
#include "core/CoreRuntime.h"

using namespace hedgerow;

namespace {
struct UtilityWorld : test::CoreWorld {
  UtilityWorld() {
    StandIns().Ads().Initialize(true);
    engine.Step(0.02);
  }
  ApplicationStandIn& App() { return StandIns().Application(); }
  // The empty check comes first because back() on an empty list is undefined; a test that opened
  // nothing then compares against an empty string.
  std::string LastUrl() { return App().OpenedUrls().empty() ? "" : App().OpenedUrls().back(); }
};
}  // namespace

TEST(AdsUtility, MyEscapeURLEscapesSpacesAsPercentTwenty) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Escaping works on bytes: the two UTF-8 bytes of the accented letter become %C3 and %A9
  // separately. Letters, digits and the marks - _ . ~ pass through unchanged.
  const Case cases[] = {
      {"Issues With: Hedgerow", "Issues%20With%3A%20Hedgerow"},
      {"a+b", "a%2Bb"},  // a literal plus stays a plus, never a space
      {"x&y=z?", "x%26y%3Dz%3F"},
      {"keep-_.~AZaz09", "keep-_.~AZaz09"},
      {"100% sure", "100%25%20sure"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AdsUtility::MyEscapeURL(c.in), c.out) << c.in;
}

TEST(AdsUtility, FeedbackMailCarriesEscapedSubjectAndBody) {
  UtilityWorld w;
  w.App().SetProductName("Hedge Row+");
  w.App().SetPlatformName("Linux & Co");
  AdsUtility::sendFeedbackEmail("help@example.org");
  // Both names need escaping before they join the query. A raw & in "Linux & Co" would end the
  // subject early, so it must arrive as %26; the address itself stays unescaped.
  EXPECT_EQ(w.LastUrl(),
            "mailto:help@example.org?subject=Issues%20With%3A%20Hedge%20Row%2B%20Platform%3A%20Linux%20%26%20Co"
            "&body=Please%20Type%20Your%20Feedback%20Below");
  EXPECT_EQ(w.LastUrl().find('+'), std::string::npos);
}

TEST(AdsUtility, RateAppOpensTheStoreDetailsPageOfThisApplication) {
  UtilityWorld w;
  w.App().SetIdentifier("com.example.hedgerow");
  AdsUtility::openRateApp();
  EXPECT_EQ(w.LastUrl(), std::string(AdsUtility::kStoreWebHost) + "/store/apps/details?id=com.example.hedgerow");
  // The host is read at each call, so the second openRateApp already uses the new one. It is
  // class-wide and outlives this test's objects, which is why the fixture's reset matters.
  AdsUtility::storeWebHost = "https://apps.example.net";
  AdsUtility::openRateApp();
  EXPECT_EQ(w.LastUrl(), "https://apps.example.net/store/apps/details?id=com.example.hedgerow");
}

TEST(AdsUtility, ExitAdCallsThePlatformDialogThenTheExitInterstitial) {
  UtilityWorld w;
  // Setup may have written to the journal already, so only lines from this position on belong to
  // the call.
  size_t since = w.Journal().Size();
  AdsUtility::showExitAd();
  auto lines = w.Journal().Lines(since);
  // Stops the test before the indexing below could run past the end; further lines after the first
  // two are allowed.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "CallUtility showExitDialog");
  EXPECT_EQ(lines[1], "ShowInterstitial placement=0");
}

TEST(AdsUtility, BannerCallsGoThroughTheLiveManager) {
  UtilityWorld w;
  // No manager yet: nothing reaches the service.
  size_t since = w.Journal().Size();
  AdsUtility::showBanner(6);
  AdsUtility::showBigBanner(9);
  AdsUtility::hideBanner();
  EXPECT_FALSE(w.Journal().Has("ShowBanner"));
  EXPECT_TRUE(w.Journal().Lines(since).empty());

  auto* manager = w.Spawn<AdsManager>("Ads");
  AdsUtility::showBanner(6);
  EXPECT_EQ(w.StandIns().Ads().VisibleBanner(manager->FirstBannerView()), 6);
  AdsUtility::showBigBanner(9);
  EXPECT_EQ(w.StandIns().Ads().VisibleBanner(manager->SecondBannerView()), 9);
  w.GetLog().Clear();
  // Hiding the big banner clears both views: placements 6 and 9 were showing, and neither remains.
  AdsUtility::hideBigBanner();
  EXPECT_TRUE(w.GetLog().Has("Hiding Banner in Utils."));
  EXPECT_EQ(w.StandIns().Ads().VisibleBanner(manager->FirstBannerView()), std::nullopt);
  EXPECT_EQ(w.StandIns().Ads().VisibleBanner(manager->SecondBannerView()), std::nullopt);

  AdsUtility::showAd(5);
  EXPECT_TRUE(w.Journal().Has("ShowInterstitial", "placement=5"));
  AdsUtility::showRewardedVideo();
  EXPECT_TRUE(w.GetLog().Has("Rewarded Button Clicked... showRewardedVideo"));
  EXPECT_FALSE(w.Journal().Has("ShowRewarded"));
}

// Once the attached engine is gone, static calls must not reach it.
TEST(AdsUtility, StaticCallsDoNothingOnceTheEngineIsGone) {
  {
    test::CoreWorld w;
    ASSERT_EQ(CoreRuntime::Current(), &w.engine);
  }
  // The engine is a member of the world that just ended, and its end must also clear the current
  // pointer. The calls below have no result to compare; they pass by returning normally.
  EXPECT_EQ(CoreRuntime::Current(), nullptr);
  AdsUtility::showAd(1);
  AdsUtility::showExitAd();
  AdsUtility::openRateApp();
  AdsUtility::sendFeedbackEmail("help@example.org");
  AdsUtility::log("nobody listens");
  AdsUtility::hideBanner();
}
