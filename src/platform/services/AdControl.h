#pragma once
#include <optional>
#include <string>
#include <utility>

#include "platform/services/AdService.h"
#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// What a test or the runner sets and does on the ad stand-in: what the network has to offer,
// how long ads stay up, the player's own taps, and what is on screen. The game never calls these;
// it sees only AdService.
class AdControl {
 public:
  virtual ~AdControl() = default;

  // Whether the network has a rewarded video for every placement / for one placement. Turning
  // it on makes a video ready at once; a shown video is used up until the next load.
  virtual void SetRewardedAvailable(bool available) = 0;
  virtual void SetRewardedAvailable(int placement, bool available) = 0;
  // Whether banners, interstitials, natives and icons have fill (on by default).
  virtual void SetFill(AdKind kind, bool available) = 0;
  // Real seconds an interstitial stays up / a rewarded video plays; 0 ends it on the next Tick.
  virtual void SetInterstitialLength(double seconds) = 0;
  virtual void SetRewardedPlayLength(double seconds) = 0;
  // Visible banners and icons raise refreshed every interval; 0 (the default) never.
  virtual void SetRefreshInterval(double seconds) = 0;

  // The player's own actions. Each returns false (and raises nothing) when there is no such ad
  // on screen. Natives have no click notification.
  virtual bool UserClicks(AdKind kind, int placement) = 0;
  virtual bool UserClicksIcon(const std::string& anchor, int placement) = 0;
  virtual bool UserClosesIcon(const std::string& anchor, int placement) = 0;
  // Closes the interstitial or rewarded video early: no completion.
  virtual bool UserClosesAd() = 0;

  // What the player sees. The placement of the banner visible in the view, if any.
  virtual std::optional<int> VisibleBanner(int view) const = 0;
  virtual std::optional<NativeAd> Native(int placement) const = 0;
  virtual std::optional<IconAd> Icon(const std::string& anchor, int placement) const = 0;
  // The interstitial or rewarded video on screen, if any.
  virtual std::optional<std::pair<AdKind, int>> OnScreen() const = 0;
};

}  // namespace hedgerow
