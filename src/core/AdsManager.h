#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/GameNumbers.h"
#include "core/RewardListener.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class AdService;
struct AdEvent;

// The game's side of the ad mediation service: banners in two views, interstitials, native and
// icon ads, and the rewarded-video flow with its pending reward kind. One per scene that shows
// ads; callers go through Instance and skip the call when it is absent.
class AdsManager : public Component {
 public:
  // What ShowRewarded grants; -1 for nothing. Process-wide; back to -1 after every ShowRewarded.
  static inline int CURRMODE = RewardMode::None;
  static constexpr int MODE_FREECOINS = RewardMode::FreeCoins;
  static constexpr int MODE_DOUBLE_COINS = RewardMode::DoubleCoins;
  static constexpr int MODE_REVIVE = RewardMode::Revive;
  // Every rewarded video of the game.
  static constexpr int kRewardedPlacement = AdPlacement::Rewarded;

  // Who takes the rewards of one kind (a MODE_ value); null for none. The reference empties when
  // the listener's object is gone. Process-wide.
  static void SetRewardListener(int kind, RewardListener* listener);
  static RewardListener* RewardListenerFor(int kind);
  // Hands the reward of this kind to its listener; false when there is none.
  static bool GrantReward(int kind);
  static void ClearRewardListeners();

  // The live instance, set when created.
  static inline Ref<AdsManager> Instance;

  void Created() override;
  void Activated() override;
  void Destroyed() override;

  void ShowBanner(int index);
  void ShowBigBanner(int index);
  void HideBanner();
  void ShowIntertititalAds(int index);
  void ShowNativeAds(GameObject* anchor, int index);
  void HideNativeAds(int index);
  void ShowIconAds(GameObject* anchor, int index);
  void HideIconAds(GameObject* anchor, int index);
  void ShowRewarded();

  // Banner views in the ad service; -1 before the component is activated.
  int FirstBannerView() const { return firstBannerView_; }
  int SecondBannerView() const { return secondBannerView_; }

  static void Reflect(TypeBuilder<AdsManager>& b) {
    b.Op("ShowBanner", &AdsManager::ShowBanner)
        .Op("ShowBigBanner", &AdsManager::ShowBigBanner)
        .Op("HideBanner", &AdsManager::HideBanner)
        .Op("ShowIntertititalAds", &AdsManager::ShowIntertititalAds)
        .Op("HideNativeAds", &AdsManager::HideNativeAds)
        .Op("ShowRewarded", &AdsManager::ShowRewarded);
  }

 private:
  AdService& Ads() const;
  void Note(const std::string& line) const;
  void EnsureBannerView(int& view, const char* name);
  void ReleaseBannerViews();

  static inline Ref<RewardListener> rewardListeners_[RewardMode::Count];
  void SubscribeHandlers();

  void onAdMediatorInitialization();
  void onInterstitialShown(const AdEvent& e);
  void onInterstitialFailedToShow(const AdEvent& e);
  void onInterstitialClosed(const AdEvent& e);
  void onInterstitialClicked(const AdEvent& e);
  void onRewardedVideoShown(const AdEvent& e);
  void onRewardedVideoFailedToShow(const AdEvent& e);
  void onRewardedVideoLoaded(const AdEvent& e);
  void onRewardedVideoFailedToLoad(const AdEvent& e);
  void onRewardedVideoClosed(const AdEvent& e);
  void onRewardedVideoCompleted(const AdEvent& e);
  void onBannerShown(const AdEvent& e);
  void onBannerRefreshed(const AdEvent& e);
  void onBannerFailedToShow(const AdEvent& e);
  void onBannerClicked(const AdEvent& e);
  void onIconAdClosed(const AdEvent& e);
  void onIconAdClicked(const AdEvent& e);
  void onIconAdShown(const AdEvent& e);
  void onIconAdRefreshed(const AdEvent& e);
  void onIconAdFailedToShow(const AdEvent& e);
  void onNativeAdShown(const AdEvent& e);
  void onNativeAdFailedToShow(const AdEvent& e);

  int firstBannerView_ = -1;   // ShowBanner
  int secondBannerView_ = -1;  // ShowBigBanner
  // Undo each subscription, so a destroyed manager's handlers never run.
  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace hedgerow
