/*
 * Puts banner, interstitial, rewarded, native and icon ads behind one component that talks to the
 * engine's AdService. Created subscribes the handlers and Destroyed undoes them, while Activated
 * makes the two banner views whose ids the banner calls use. Showing either banner goes through
 * HideBanner first, which also recreates missing views. For rewarded video, a listener is
 * registered for a kind, CURRMODE is set to that kind, and ShowRewarded then notifies the
 * listener. The notification handlers only write log lines.
 */
#include "core/AdsManager.h"

#include "core/CoreRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace hedgerow {

namespace {
// Used both on activation and when a lost view is recreated, so the replacement keeps the same
// name.
const char* const kBannerViewName = "Banner";
const char* const kBigBannerViewName = "BigBanner";
}  // namespace

AdService& AdsManager::Ads() const { return GetEngine().GetServices().Ads(); }

void AdsManager::Note(const std::string& line) const { GetEngine().GetLog().Info(line); }

void AdsManager::Created() {
  Instance = this;
  CoreRuntime::Attach(GetEngine());
  SubscribeHandlers();
}

void AdsManager::Activated() {
  // New views on every activation; the old ones would otherwise stay in the service with a
  // banner nobody can hide.
  ReleaseBannerViews();
  firstBannerView_ = Ads().CreateBannerView(kBannerViewName);
  secondBannerView_ = Ads().CreateBannerView(kBigBannerViewName);
}

// The subscriptions hold a bare pointer to this component, so they must be undone before it goes
// away. Clearing the list makes a repeated call harmless.
void AdsManager::Destroyed() {
  for (auto& undo : unsubscribe_) undo();
  unsubscribe_.clear();
  ReleaseBannerViews();
}

void AdsManager::ReleaseBannerViews() {
  // Walks over the addresses of the two fields so that each can be reset. An id of -1 means no
  // view, and 0 already counts as a real one; a second call finds -1 and does nothing.
  for (int* view : {&firstBannerView_, &secondBannerView_}) {
    if (*view >= 0 && Ads().HasBannerView(*view)) Ads().DestroyBannerView(*view);
    *view = -1;
  }
}

// Takes the id by reference, so a replacement is written back to the field. A new view is made
// when the id is -1 or the service no longer knows it.
void AdsManager::EnsureBannerView(int& view, const char* name) {
  if (view < 0 || !Ads().HasBannerView(view)) view = Ads().CreateBannerView(name);
}

// Call once per lifetime: a second call would add every handler again and log each event twice.
// Each subscription stores its own undo step in unsubscribe_, which Destroyed runs.
void AdsManager::SubscribeHandlers() {
  AdService& ads = Ads();
  auto on = [this](Event<const AdEvent&>& event, void (AdsManager::*handler)(const AdEvent&)) {
    auto token = event.Subscribe([this, handler](const AdEvent& e) { (this->*handler)(e); });
    // The parameter is itself a reference, so the capture refers to the service's event and stays
    // usable after this function returns, as long as the service lives.
    unsubscribe_.push_back([&event, token] { event.Unsubscribe(token); });
  };
  // Subscribed by hand because this event carries no AdEvent and does not fit the helper above.
  auto token = ads.InitializationSucceeded.Subscribe([this] { onAdMediatorInitialization(); });
  unsubscribe_.push_back([&ads, token] { ads.InitializationSucceeded.Unsubscribe(token); });
  on(ads.InterstitialShown, &AdsManager::onInterstitialShown);
  on(ads.InterstitialFailedToShow, &AdsManager::onInterstitialFailedToShow);
  on(ads.InterstitialClosed, &AdsManager::onInterstitialClosed);
  on(ads.InterstitialClicked, &AdsManager::onInterstitialClicked);
  on(ads.RewardedShown, &AdsManager::onRewardedVideoShown);
  on(ads.RewardedFailedToShow, &AdsManager::onRewardedVideoFailedToShow);
  on(ads.RewardedLoaded, &AdsManager::onRewardedVideoLoaded);
  on(ads.RewardedFailedToLoad, &AdsManager::onRewardedVideoFailedToLoad);
  on(ads.RewardedClosed, &AdsManager::onRewardedVideoClosed);
  on(ads.RewardedClicked, &AdsManager::onRewardedVideoShown);  // clicks share the shown handler
  on(ads.RewardedCompleted, &AdsManager::onRewardedVideoCompleted);
  on(ads.BannerShown, &AdsManager::onBannerShown);
  on(ads.BannerRefreshed, &AdsManager::onBannerRefreshed);
  on(ads.BannerFailedToShow, &AdsManager::onBannerFailedToShow);
  on(ads.BannerClicked, &AdsManager::onBannerClicked);
  on(ads.IconClosed, &AdsManager::onIconAdClosed);
  on(ads.IconClicked, &AdsManager::onIconAdClicked);
  on(ads.IconShown, &AdsManager::onIconAdShown);
  on(ads.IconRefreshed, &AdsManager::onIconAdRefreshed);
  on(ads.IconFailedToShow, &AdsManager::onIconAdFailedToShow);
  on(ads.NativeShown, &AdsManager::onNativeAdShown);
  on(ads.NativeFailedToShow, &AdsManager::onNativeAdFailedToShow);
}

// ---------------------------------------------------------------- banners and other ads

void AdsManager::ShowBanner(int index) {
  // Does two jobs: it hides the other banner, and it makes sure firstBannerView_ holds a live id
  // for the next line.
  HideBanner();
  Ads().ShowBanner(firstBannerView_, index);
}

void AdsManager::ShowBigBanner(int index) {
  // Needed for the same reasons, here with the small banner as the one to hide.
  HideBanner();
  Ads().ShowBanner(secondBannerView_, index);
}

// Creates missing views before hiding them, so it can be called before Activated has run, at the
// cost of making views that stay hidden.
void AdsManager::HideBanner() {
  EnsureBannerView(firstBannerView_, kBannerViewName);
  EnsureBannerView(secondBannerView_, kBigBannerViewName);
  Ads().HideBanner(firstBannerView_);
  Ads().HideBanner(secondBannerView_);
}

void AdsManager::ShowIntertititalAds(int index) { Ads().ShowInterstitial(index); }

void AdsManager::ShowNativeAds(GameObject* anchor, int index) {
  if (!anchor) return;
  // The service receives the object's path as text, not the object. Hiding a native ad later needs
  // only the index.
  Ads().ShowNative(index, anchor->Path());
}

void AdsManager::HideNativeAds(int index) { Ads().HideNative(index); }

void AdsManager::ShowIconAds(GameObject* anchor, int index) {
  if (!anchor) return;
  Ads().ShowIcon(anchor->Path(), index, /*pulse=*/true, /*repeatForever=*/false);
}

// Icons are identified by path and index together, so pass the same anchor and index as in
// ShowIconAds. If the object's path has changed since, the two no longer match.
void AdsManager::HideIconAds(GameObject* anchor, int index) {
  if (!anchor) return;
  Ads().DestroyIcon(anchor->Path(), index);
}

// ---------------------------------------------------------------- rewarded video

void AdsManager::SetRewardListener(int kind, RewardListener* listener) {
  // Valid kinds run from 0 to Count - 1; others are ignored silently. A new listener replaces the
  // earlier one of that kind.
  if (kind >= 0 && kind < RewardMode::Count) rewardListeners_[kind] = listener;
}

// Gives null both for a kind out of range and for a slot without a live listener, so callers need
// one check.
RewardListener* AdsManager::RewardListenerFor(int kind) {
  return kind >= 0 && kind < RewardMode::Count ? rewardListeners_[kind].Get() : nullptr;
}

// Returns whether a listener was there to take the reward. The slot is not emptied here, so the
// same listener can be rewarded again.
bool AdsManager::GrantReward(int kind) {
  RewardListener* listener = RewardListenerFor(kind);
  if (listener) listener->TakeReward(kind);
  return listener != nullptr;
}

void AdsManager::ClearRewardListeners() {
  for (auto& listener : rewardListeners_) listener.Reset();
}

// The reward is granted when a video is found available, before it plays.
void AdsManager::ShowRewarded() {
  AdService& ads = Ads();
  // Without an available video there is no reward and no display; the call then only requests a
  // load and resets the mode.
  if (ads.IsRewardedAvailable(kRewardedPlacement)) {
    if (CURRMODE == MODE_FREECOINS) {
      Note("Rewarded MODE_FREECOINS");
      GrantReward(MODE_FREECOINS);
    } else if (CURRMODE == MODE_DOUBLE_COINS) {
      Note("Rewarded MODE_DOUBLE_COINS ");
      GrantReward(MODE_DOUBLE_COINS);
    } else if (CURRMODE == MODE_REVIVE) {
      Note("Rewarded MODE_REVIVE");
      GrantReward(MODE_REVIVE);
    }
    // Runs for an unlisted mode too, so a video can play without granting anything.
    ads.ShowRewarded(kRewardedPlacement);
  }
  // Requested on each call, whether or not a video was shown, to have one ready for a later call.
  ads.LoadRewarded(kRewardedPlacement);
  // The mode counts for one call only. After a MODE_REVIVE call it is -1, which matches no
  // listener slot, so a caller must set it again before the next video.
  CURRMODE = -1;
}

// ---------------------------------------------------------------- notification handlers

void AdsManager::onAdMediatorInitialization() { Note("AdsManager: ad mediator initialized"); }
void AdsManager::onInterstitialShown(const AdEvent& e) { Note("AdsManager: interstitial shown " + e.ToString()); }
void AdsManager::onInterstitialFailedToShow(const AdEvent& e) {
  Note("AdsManager: interstitial failed to show " + e.ToString());
}
void AdsManager::onInterstitialClosed(const AdEvent& e) { Note("AdsManager: interstitial closed " + e.ToString()); }
void AdsManager::onInterstitialClicked(const AdEvent& e) { Note("AdsManager: interstitial clicked " + e.ToString()); }
// Also runs for clicks, so this log line does not always mean that another video started.
void AdsManager::onRewardedVideoShown(const AdEvent& e) { Note("AdsManager: rewarded video shown " + e.ToString()); }
void AdsManager::onRewardedVideoFailedToShow(const AdEvent& e) {
  Note("AdsManager: rewarded video failed to show " + e.ToString());
}
void AdsManager::onRewardedVideoLoaded(const AdEvent& e) { Note("AdsManager: rewarded video loaded " + e.ToString()); }
void AdsManager::onRewardedVideoFailedToLoad(const AdEvent& e) {
  Note("AdsManager: rewarded video failed to load " + e.ToString());
}
void AdsManager::onRewardedVideoClosed(const AdEvent& e) { Note("AdsManager: rewarded video closed " + e.ToString()); }
// Only logs. ShowRewarded has already granted the reward, so granting here as well would pay
// twice.
void AdsManager::onRewardedVideoCompleted(const AdEvent& e) {
  Note("AdsManager: rewarded video completed " + e.ToString());
}
void AdsManager::onBannerShown(const AdEvent& e) { Note("AdsManager: banner shown " + e.ToString()); }
void AdsManager::onBannerRefreshed(const AdEvent& e) { Note("AdsManager: banner refreshed " + e.ToString()); }
void AdsManager::onBannerFailedToShow(const AdEvent& e) { Note("AdsManager: banner failed to show " + e.ToString()); }
void AdsManager::onBannerClicked(const AdEvent& e) { Note("AdsManager: banner clicked " + e.ToString()); }
void AdsManager::onIconAdClosed(const AdEvent& e) { Note("AdsManager: icon ad closed " + e.ToString()); }
void AdsManager::onIconAdClicked(const AdEvent& e) { Note("AdsManager: icon ad clicked " + e.ToString()); }
void AdsManager::onIconAdShown(const AdEvent& e) { Note("AdsManager: icon ad shown " + e.ToString()); }
void AdsManager::onIconAdRefreshed(const AdEvent& e) { Note("AdsManager: icon ad refreshed " + e.ToString()); }
void AdsManager::onIconAdFailedToShow(const AdEvent& e) { Note("AdsManager: icon ad failed to show " + e.ToString()); }
void AdsManager::onNativeAdShown(const AdEvent& e) { Note("AdsManager: native ad shown " + e.ToString()); }
void AdsManager::onNativeAdFailedToShow(const AdEvent& e) {
  Note("AdsManager: native ad failed to show " + e.ToString());
}

}  // namespace hedgerow
