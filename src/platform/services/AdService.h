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
#include "platform/services/Event.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

namespace hedgerow {

enum class AdKind { Banner, Interstitial, Rewarded, Native, Icon };

const char* AdKindName(AdKind kind);

// What a notification carries. Fields that do not apply to the kind stay at their defaults.
struct AdEvent {
  AdKind kind = AdKind::Banner;
  int placement = -1;
  int view = -1;       // banners: the banner view
  std::string anchor;  // icons and natives laid out by anchor name
  std::string error;   // failed-to-show and failed-to-load

  // "placement=11", "view=1 placement=2", "placement=3 error=no fill" ...
  std::string ToString() const;
};

// A screen rectangle in pixels, origin at the top left.
struct AdRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct NativeAd {
  int placement = -1;
  std::optional<AdRect> rect;  // laid out over a rectangle ...
  std::string anchor;          // ... or over a named anchor
};

struct IconAd {
  std::string anchor;
  int placement = -1;
  bool pulse = false;
  bool repeatForever = false;
};

// The ad mediation service. The stand-in serves every request from its own switches, never a
// network, and journals every call and every notification it raises.
//
// Timing, as a real mediation service behaves: what a call can decide at once (an ad goes on
// screen, or is refused) is raised inside the call; what takes time is raised on a later Tick():
// initialisation success and load results on the first Tick after the call, the end of an
// interstitial or rewarded video on the first Tick once its play length (real seconds) has
// passed. Until initialisation has succeeded, show calls fail to show and loads fail to load.
// Main thread only; handlers run inside Tick() or inside the call.
class AdService {
 public:
  AdService(Log& log, const ServiceClock& clock, ServiceJournal& journal);
  // Queued work refers to this instance.
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // --- the game's calls ---

  // Records the consent flag; success is raised on the next Tick. Calling again (consent
  // withdrawn or given) restarts the service with the new flag and raises success again.
  void Initialize(bool consent);
  bool IsInitialized() const { return initialized_; }
  std::optional<bool> Consent() const { return consent_; }

  // Banner views are slots on screen that show one banner at a time.
  int CreateBannerView(const std::string& name);
  void DestroyBannerView(int view);
  bool HasBannerView(int view) const;
  void ShowBanner(int view, int placement);
  void HideBanner(int view);
  // The placement of the banner visible in the view, if any.
  std::optional<int> VisibleBanner(int view) const;

  void ShowInterstitial(int placement);

  void ShowNative(int placement, const AdRect& rect);
  void ShowNative(int placement, const std::string& anchor);
  void HideNative(int placement);
  std::optional<NativeAd> Native(int placement) const;

  void ShowIcon(const std::string& anchor, int placement, bool pulse, bool repeatForever);
  void DestroyIcon(const std::string& anchor, int placement);
  std::optional<IconAd> Icon(const std::string& anchor, int placement) const;

  bool IsRewardedAvailable(int placement) const;
  void LoadRewarded(int placement);
  void ShowRewarded(int placement);

  // Static utility methods of the platform side, called by name ("showExitDialog").
  void CallUtility(const std::string& method);

  // The interstitial or rewarded video on screen, if any.
  std::optional<std::pair<AdKind, int>> OnScreen() const;

  // --- notifications ---
  Event<> InitializationSucceeded;
  Event<const AdEvent&> InterstitialShown, InterstitialFailedToShow, InterstitialClosed, InterstitialClicked;
  Event<const AdEvent&> RewardedShown, RewardedFailedToShow, RewardedLoaded, RewardedFailedToLoad, RewardedClosed,
      RewardedClicked, RewardedCompleted;
  Event<const AdEvent&> BannerShown, BannerRefreshed, BannerFailedToShow, BannerClicked;
  Event<const AdEvent&> IconClosed, IconClicked, IconShown, IconRefreshed, IconFailedToShow;
  Event<const AdEvent&> NativeShown, NativeFailedToShow;

  // --- what tests and the runner control ---

  // Whether the network has a rewarded video for every placement / for one placement. Turning
  // it on makes a video ready at once; a shown video is used up until the next load.
  void SetRewardedAvailable(bool available);
  void SetRewardedAvailable(int placement, bool available);
  // Whether banners, interstitials, natives and icons have fill (on by default).
  void SetFill(AdKind kind, bool available);
  // Real seconds an interstitial stays up / a rewarded video plays; 0 ends it on the next Tick.
  void SetInterstitialLength(double seconds) { interstitialLength_ = seconds; }
  void SetRewardedPlayLength(double seconds) { rewardedLength_ = seconds; }
  // Visible banners and icons raise refreshed every interval; 0 (the default) never.
  void SetRefreshInterval(double seconds) { refreshInterval_ = seconds; }

  // The player's own actions. Each returns false (and raises nothing) when there is no such ad
  // on screen. Natives have no click notification.
  bool UserClicks(AdKind kind, int placement);
  bool UserClicksIcon(const std::string& anchor, int placement);
  bool UserClosesIcon(const std::string& anchor, int placement);
  // Closes the interstitial or rewarded video early: no completion.
  bool UserClosesAd();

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
