#pragma once
#include <optional>
#include <string>

#include "platform/services/Event.h"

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

// The ad mediation service, as the game calls it.
//
// Timing, as a real mediation service behaves: what a call can decide at once (an ad goes on
// screen, or is refused) is raised inside the call; what takes time is raised later, on the
// service's own frame: initialisation success and load results a frame after the call, the end of
// an interstitial or rewarded video once its play length (real seconds) has passed. Until
// initialisation has succeeded, show calls fail to show and loads fail to load. Main thread only;
// handlers run inside the service's frame or inside the call.
class AdService {
 public:
  virtual ~AdService() = default;

  // Records the consent flag; success is raised a frame later. Calling again (consent withdrawn
  // or given) restarts the service with the new flag and raises success again.
  virtual void Initialize(bool consent) = 0;
  virtual bool IsInitialized() const = 0;
  virtual std::optional<bool> Consent() const = 0;

  // Banner views are slots on screen that show one banner at a time.
  virtual int CreateBannerView(const std::string& name) = 0;
  virtual void DestroyBannerView(int view) = 0;
  virtual bool HasBannerView(int view) const = 0;
  virtual void ShowBanner(int view, int placement) = 0;
  virtual void HideBanner(int view) = 0;

  virtual void ShowInterstitial(int placement) = 0;

  virtual void ShowNative(int placement, const AdRect& rect) = 0;
  virtual void ShowNative(int placement, const std::string& anchor) = 0;
  virtual void HideNative(int placement) = 0;

  virtual void ShowIcon(const std::string& anchor, int placement, bool pulse, bool repeatForever) = 0;
  virtual void DestroyIcon(const std::string& anchor, int placement) = 0;

  virtual bool IsRewardedAvailable(int placement) const = 0;
  virtual void LoadRewarded(int placement) = 0;
  virtual void ShowRewarded(int placement) = 0;

  // Static utility methods of the platform side, called by name ("showExitDialog").
  virtual void CallUtility(const std::string& method) = 0;

  // --- notifications ---
  Event<> InitializationSucceeded;
  Event<const AdEvent&> InterstitialShown, InterstitialFailedToShow, InterstitialClosed, InterstitialClicked;
  Event<const AdEvent&> RewardedShown, RewardedFailedToShow, RewardedLoaded, RewardedFailedToLoad, RewardedClosed,
      RewardedClicked, RewardedCompleted;
  Event<const AdEvent&> BannerShown, BannerRefreshed, BannerFailedToShow, BannerClicked;
  Event<const AdEvent&> IconClosed, IconClicked, IconShown, IconRefreshed, IconFailedToShow;
  Event<const AdEvent&> NativeShown, NativeFailedToShow;
};

}  // namespace hedgerow
