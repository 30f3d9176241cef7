#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/AdControl.h"
#include "platform/services/AdService.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"
#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// The ad mediation stand-in. It serves every request from its own switches (its AdControl side),
// never a network, and journals every call and every notification it raises. What takes time is
// raised on a later Tick(): initialisation success and load results on the first Tick after the
// call, the end of an interstitial or rewarded video on the first Tick once its play length has
// passed.
class AdStandIn final : public AdService, public AdControl {
 public:
  AdStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal);
  // Queued work refers to this instance.
  AdStandIn(const AdStandIn&) = delete;
  AdStandIn& operator=(const AdStandIn&) = delete;

  // AdService
  void Initialize(bool consent) override;
  bool IsInitialized() const override { return initialized_; }
  std::optional<bool> Consent() const override { return consent_; }
  int CreateBannerView(const std::string& name) override;
  void DestroyBannerView(int view) override;
  bool HasBannerView(int view) const override;
  void ShowBanner(int view, int placement) override;
  void HideBanner(int view) override;
  void ShowInterstitial(int placement) override;
  void ShowNative(int placement, const AdRect& rect) override;
  void ShowNative(int placement, const std::string& anchor) override;
  void HideNative(int placement) override;
  void ShowIcon(const std::string& anchor, int placement, bool pulse, bool repeatForever) override;
  void DestroyIcon(const std::string& anchor, int placement) override;
  bool IsRewardedAvailable(int placement) const override;
  void LoadRewarded(int placement) override;
  void ShowRewarded(int placement) override;
  void CallUtility(const std::string& method) override;

  // AdControl
  void SetRewardedAvailable(bool available) override;
  void SetRewardedAvailable(int placement, bool available) override;
  void SetFill(AdKind kind, bool available) override;
  void SetInterstitialLength(double seconds) override { interstitialLength_ = seconds; }
  void SetRewardedPlayLength(double seconds) override { rewardedLength_ = seconds; }
  void SetRefreshInterval(double seconds) override { refreshInterval_ = seconds; }
  bool UserClicks(AdKind kind, int placement) override;
  bool UserClicksIcon(const std::string& anchor, int placement) override;
  bool UserClosesIcon(const std::string& anchor, int placement) override;
  bool UserClosesAd() override;
  std::optional<int> VisibleBanner(int view) const override;
  std::optional<NativeAd> Native(int placement) const override;
  std::optional<IconAd> Icon(const std::string& anchor, int placement) const override;
  std::optional<std::pair<AdKind, int>> OnScreen() const override;

  void Tick();

 private:
  struct BannerView {
    std::string name;
    std::optional<int> placement;
    double shownAt = 0;
  };
  struct ScreenAd {
    AdKind kind;
    int placement;
    double shownAt;
    double length;
    std::uint64_t shownTick;
  };
  struct IconState {
    IconAd ad;
    double shownAt = 0;
  };

  void Journal(const std::string& call, const std::string& detail = {});
  void Notify(const Event<const AdEvent&>& event, const char* name, const AdEvent& args);
  void Later(std::function<void()> work);
  bool Fill(AdKind kind) const;
  bool RewardedFill(int placement) const;
  // Why a show call must fail now, or "" when it may go ahead.
  std::string RefusalFor(AdKind kind) const;
  void ShowNativeAd(NativeAd ad, const std::string& detail);
  void FinishScreenAd(bool completed);

  Log& log_;
  const ServiceClock& clock_;
  ServiceJournal& journal_;

  std::optional<bool> consent_;
  bool initialized_ = false;
  bool initPending_ = false;

  std::uint64_t ticks_ = 0;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> later_;

  int nextView_ = 1;
  std::map<int, BannerView> views_;
  std::map<int, NativeAd> natives_;
  std::map<std::pair<std::string, int>, IconState> icons_;
  std::optional<ScreenAd> screen_;

  bool rewardedFill_ = false;
  std::map<int, bool> rewardedFillByPlacement_;
  std::set<int> usedUp_;  // placements whose video was shown and not loaded again
  std::map<AdKind, bool> fill_;

  double interstitialLength_ = 0;
  double rewardedLength_ = 0;
  double refreshInterval_ = 0;
};

}  // namespace hedgerow
