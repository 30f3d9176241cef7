/*
 * Plays the ad network from memory: a show call is accepted or refused before it returns, while
 * initialisation and load results wait in a queue that Tick drains. Each show path asks RefusalFor
 * first, stores its state next and notifies last, so handlers already see the new state.
 * Interstitials and rewarded videos share one screen slot, which Tick or the player's close
 * empties through FinishScreenAd. Nothing can be shown until Initialize has been called and a
 * later Tick has run.
 */
#include "platform/services/AdStandIn.h"

#include <fmt/format.h>

namespace hedgerow {

namespace {
const char* const kService = "ads";
// Real time is a sum of frame steps; without slack a 30 s video would end a frame late.
constexpr double kTimeSlack = 1e-9;
const char* const kNotInitialized = "not initialized";
const char* const kNoFill = "no fill";
}  // namespace

AdStandIn::AdStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal)
    : log_(log), clock_(clock), journal_(journal) {}

void AdStandIn::Journal(const std::string& call, const std::string& detail) {
  journal_.Record(kService, call, detail, clock_.RealTime());
}

// The journal entry is written before the handlers run, so calls they make appear after the
// notification that caused them.
void AdStandIn::Notify(const Event<const AdEvent&>& event, const char* name, const AdEvent& args) {
  Journal("Notify", std::string(name) + " " + args.ToString());
  event.Raise(args);
}

// Work queued while the counter is 5 is due when Tick raises it to 6. Tick raises the counter
// before running anything, so work queued by a handler gets the following number.
void AdStandIn::Later(std::function<void()> work) { later_.emplace_back(ticks_ + 1, std::move(work)); }

// A kind whose switch was never set counts as having fill.
bool AdStandIn::Fill(AdKind kind) const {
  auto it = fill_.find(kind);
  return it == fill_.end() || it->second;
}

// An entry for the placement wins over the general switch: with the general switch off and
// placement 7 set to true, 7 has fill and 8 has none.
bool AdStandIn::RewardedFill(int placement) const {
  auto it = rewardedFillByPlacement_.find(placement);
  return it == rewardedFillByPlacement_.end() ? rewardedFill_ : it->second;
}

// The order decides which reason is reported: missing initialisation comes before a busy screen,
// and that before missing fill. Rewarded videos skip the fill test here because their supply is
// kept per placement, which ShowRewarded checks itself.
std::string AdStandIn::RefusalFor(AdKind kind) const {
  if (!initialized_) return kNotInitialized;
  if ((kind == AdKind::Interstitial || kind == AdKind::Rewarded) && screen_)
    return screen_->kind == AdKind::Interstitial ? "an interstitial is already on screen"
                                                 : "a rewarded video is already on screen";
  if (kind != AdKind::Rewarded && !Fill(kind)) return kNoFill;
  return {};
}

void AdStandIn::Initialize(bool consent) {
  Journal("Initialize", consent ? "consent=true" : "consent=false");
  consent_ = consent;
  // A second call while success is still pending only changes the consent flag, so both calls
  // share one success notification.
  if (initPending_) return;
  initPending_ = true;
  Later([this] {
    initPending_ = false;
    // Initialize does not set this back to false, so ads keep working while a consent change waits
    // for its success.
    initialized_ = true;
    // This event carries no AdEvent, so it cannot go through Notify and is journalled here by
    // hand.
    Journal("Notify", "InitializationSucceeded");
    InitializationSucceeded.Raise();
  });
}

int AdStandIn::CreateBannerView(const std::string& name) {
  // Numbers start at 1 and are not reused, so the number of a destroyed view cannot reach a newer
  // one.
  int view = nextView_++;
  views_[view] = BannerView{name, std::nullopt, 0};
  Journal("CreateBannerView", fmt::format("view={} name={}", view, name));
  return view;
}

void AdStandIn::DestroyBannerView(int view) {
  Journal("DestroyBannerView", fmt::format("view={}", view));
  if (views_.erase(view) == 0) log_.Warning(fmt::format("Ads: no banner view {} to destroy", view));
}

bool AdStandIn::HasBannerView(int view) const { return views_.count(view) > 0; }

void AdStandIn::ShowBanner(int view, int placement) {
  Journal("ShowBanner", fmt::format("view={} placement={}", view, placement));
  AdEvent e{AdKind::Banner, placement, view, {}, {}};
  auto it = views_.find(view);
  if (it == views_.end()) {
    e.error = fmt::format("no banner view {}", view);
    log_.Error("Ads: ShowBanner: " + e.error);
  } else {
    e.error = RefusalFor(AdKind::Banner);
  }
  // Leaving here also covers the unknown view, where the iterator is the end of the map and must
  // not be used below.
  if (!e.error.empty()) return Notify(BannerFailedToShow, "BannerFailedToShow", e);
  it->second.placement = placement;
  // Restarts the refresh interval, also when the view was already showing a banner.
  it->second.shownAt = clock_.RealTime();
  Notify(BannerShown, "BannerShown", e);
}

void AdStandIn::HideBanner(int view) {
  Journal("HideBanner", fmt::format("view={}", view));
  auto it = views_.find(view);
  if (it == views_.end()) {
    log_.Warning(fmt::format("Ads: HideBanner: no banner view {}", view));
    return;
  }
  // Only the banner goes; the view stays and can show another one.
  it->second.placement.reset();
}

std::optional<int> AdStandIn::VisibleBanner(int view) const {
  auto it = views_.find(view);
  return it == views_.end() ? std::nullopt : it->second.placement;
}

void AdStandIn::ShowInterstitial(int placement) {
  Journal("ShowInterstitial", fmt::format("placement={}", placement));
  AdEvent e{AdKind::Interstitial, placement, -1, {}, RefusalFor(AdKind::Interstitial)};
  if (!e.error.empty()) return Notify(InterstitialFailedToShow, "InterstitialFailedToShow", e);
  // The length is copied now, so a later SetInterstitialLength affects only the next interstitial.
  // The tick number lets Tick tell an ad shown during its own run from an earlier one.
  screen_ = ScreenAd{AdKind::Interstitial, placement, clock_.RealTime(), interstitialLength_, ticks_};
  Notify(InterstitialShown, "InterstitialShown", e);
}

void AdStandIn::ShowNative(int placement, const AdRect& rect) {
  ShowNativeAd(NativeAd{placement, rect, {}},
               fmt::format("placement={} rect={},{},{},{}", placement, rect.x, rect.y, rect.width, rect.height));
}

void AdStandIn::ShowNative(int placement, const std::string& anchor) {
  ShowNativeAd(NativeAd{placement, std::nullopt, anchor}, fmt::format("placement={} anchor={}", placement, anchor));
}

void AdStandIn::ShowNativeAd(NativeAd ad, const std::string& detail) {
  Journal("ShowNative", detail);
  AdEvent e{AdKind::Native, ad.placement, -1, ad.anchor, RefusalFor(AdKind::Native)};
  if (!e.error.empty()) return Notify(NativeFailedToShow, "NativeFailedToShow", e);
  // The key is the placement alone, so showing it again replaces the earlier native even at
  // another anchor or rectangle. The event above took its copy of the anchor before this move.
  natives_[ad.placement] = std::move(ad);
  Notify(NativeShown, "NativeShown", e);
}

void AdStandIn::HideNative(int placement) {
  Journal("HideNative", fmt::format("placement={}", placement));
  natives_.erase(placement);
}

std::optional<NativeAd> AdStandIn::Native(int placement) const {
  auto it = natives_.find(placement);
  if (it == natives_.end()) return std::nullopt;
  return it->second;
}

void AdStandIn::ShowIcon(const std::string& anchor, int placement, bool pulse, bool repeatForever) {
  Journal("ShowIcon",
          fmt::format("anchor={} placement={} pulse={} repeatForever={}", anchor, placement, pulse, repeatForever));
  AdEvent e{AdKind::Icon, placement, -1, anchor, RefusalFor(AdKind::Icon)};
  if (!e.error.empty()) return Notify(IconFailedToShow, "IconFailedToShow", e);
  // The key is anchor and placement together, so one placement can stand at several anchors.
  // Showing the same pair again replaces its flags and restarts its refresh interval.
  icons_[{anchor, placement}] = IconState{IconAd{anchor, placement, pulse, repeatForever}, clock_.RealTime()};
  Notify(IconShown, "IconShown", e);
}

void AdStandIn::DestroyIcon(const std::string& anchor, int placement) {
  Journal("DestroyIcon", fmt::format("anchor={} placement={}", anchor, placement));
  icons_.erase({anchor, placement});
}

std::optional<IconAd> AdStandIn::Icon(const std::string& anchor, int placement) const {
  auto it = icons_.find({anchor, placement});
  if (it == icons_.end()) return std::nullopt;
  return it->second.ad;
}

bool AdStandIn::IsRewardedAvailable(int placement) const {
  // The screen slot is not considered: while one video plays, another placement can be available
  // here and still be refused by ShowRewarded.
  bool available = initialized_ && RewardedFill(placement) && usedUp_.count(placement) == 0;
  journal_.Record(kService, "IsRewardedAvailable", fmt::format("placement={} -> {}", placement, available),
                  clock_.RealTime());
  return available;
}

void AdStandIn::LoadRewarded(int placement) {
  Journal("LoadRewarded", fmt::format("placement={}", placement));
  // Initialisation and fill are looked at when the work runs, not when the load was asked for, so
  // a switch changed in between decides the result.
  Later([this, placement] {
    AdEvent e{AdKind::Rewarded, placement, -1, {}, {}};
    if (!initialized_)
      e.error = kNotInitialized;
    else if (!RewardedFill(placement))
      e.error = kNoFill;
    if (!e.error.empty()) return Notify(RewardedFailedToLoad, "RewardedFailedToLoad", e);
    // Marked as loaded before the notification, so a handler can show the video at once.
    usedUp_.erase(placement);
    Notify(RewardedLoaded, "RewardedLoaded", e);
  });
}

void AdStandIn::ShowRewarded(int placement) {
  Journal("ShowRewarded", fmt::format("placement={}", placement));
  AdEvent e{AdKind::Rewarded, placement, -1, {}, RefusalFor(AdKind::Rewarded)};
  // An earlier refusal keeps its own reason; the video is checked only when nothing else stands in
  // the way.
  if (e.error.empty() && (!RewardedFill(placement) || usedUp_.count(placement) > 0)) e.error = "no video loaded";
  if (!e.error.empty()) return Notify(RewardedFailedToShow, "RewardedFailedToShow", e);
  // The video is spent on being shown, not on completion, so one closed early also needs a new
  // load.
  usedUp_.insert(placement);
  screen_ = ScreenAd{AdKind::Rewarded, placement, clock_.RealTime(), rewardedLength_, ticks_};
  Notify(RewardedShown, "RewardedShown", e);
}

void AdStandIn::CallUtility(const std::string& method) {
  Journal("CallUtility", method);
  if (method != "showExitDialog") log_.Error("Ads: no platform utility method \"" + method + "\"");
}

std::optional<std::pair<AdKind, int>> AdStandIn::OnScreen() const {
  if (!screen_) return std::nullopt;
  return std::make_pair(screen_->kind, screen_->placement);
}

void AdStandIn::SetRewardedAvailable(bool available) {
  Journal("SetRewardedAvailable", available ? "true" : "false");
  rewardedFill_ = available;
  // Placement settings are dropped, so this call decides for every placement until one is set
  // again.
  rewardedFillByPlacement_.clear();
  if (available) usedUp_.clear();
}

void AdStandIn::SetRewardedAvailable(int placement, bool available) {
  Journal("SetRewardedAvailable", fmt::format("placement={} {}", placement, available));
  rewardedFillByPlacement_[placement] = available;
  // Clearing the mark makes the video ready without a LoadRewarded call.
  if (available) usedUp_.erase(placement);
}

void AdStandIn::SetFill(AdKind kind, bool available) {
  Journal("SetFill", fmt::format("{} {}", AdKindName(kind), available));
  fill_[kind] = available;
}

bool AdStandIn::UserClicks(AdKind kind, int placement) {
  Journal("UserClicks", fmt::format("{} placement={}", AdKindName(kind), placement));
  switch (kind) {
    case AdKind::Interstitial:
    case AdKind::Rewarded:
      if (!screen_ || screen_->kind != kind || screen_->placement != placement) return false;
      if (kind == AdKind::Interstitial)
        Notify(InterstitialClicked, "InterstitialClicked", {kind, placement, -1, {}, {}});
      else
        Notify(RewardedClicked, "RewardedClicked", {kind, placement, -1, {}, {}});
      return true;
    case AdKind::Banner:
      // Clicks at most one banner, the one in the lowest numbered view with this placement.
      // Returning right after the notification means the loop does not go on over a map the
      // handler may have changed.
      for (auto& [view, state] : views_) {
        if (state.placement != placement) continue;
        Notify(BannerClicked, "BannerClicked", {kind, placement, view, {}, {}});
        return true;
      }
      return false;
    case AdKind::Icon:
      // With several icons of this placement, the first anchor in string order is clicked;
      // UserClicksIcon picks a certain one.
      for (auto& [key, state] : icons_) {
        if (key.second != placement) continue;
        Notify(IconClicked, "IconClicked", {kind, placement, -1, key.first, {}});
        return true;
      }
      return false;
    case AdKind::Native:
      return false;
  }
  return false;
}

bool AdStandIn::UserClicksIcon(const std::string& anchor, int placement) {
  Journal("UserClicksIcon", fmt::format("anchor={} placement={}", anchor, placement));
  if (icons_.count({anchor, placement}) == 0) return false;
  Notify(IconClicked, "IconClicked", {AdKind::Icon, placement, -1, anchor, {}});
  return true;
}

bool AdStandIn::UserClosesIcon(const std::string& anchor, int placement) {
  Journal("UserClosesIcon", fmt::format("anchor={} placement={}", anchor, placement));
  // The icon is removed before the notification, so a handler finds it gone and may show it again.
  if (icons_.erase({anchor, placement}) == 0) return false;
  Notify(IconClosed, "IconClosed", {AdKind::Icon, placement, -1, anchor, {}});
  return true;
}

bool AdStandIn::UserClosesAd() {
  Journal("UserClosesAd");
  if (!screen_) return false;
  FinishScreenAd(false);
  return true;
}

// An ad must be on screen, which both callers check. The flag matters only for rewarded videos,
// where completion is raised before closing; an interstitial just closes.
void AdStandIn::FinishScreenAd(bool completed) {
  // Cleared first, so a closed handler may show the next ad at once.
  ScreenAd ad = *screen_;
  screen_.reset();
  AdEvent e{ad.kind, ad.placement, -1, {}, {}};
  if (ad.kind == AdKind::Interstitial) return Notify(InterstitialClosed, "InterstitialClosed", e);
  if (completed) Notify(RewardedCompleted, "RewardedCompleted", e);
  Notify(RewardedClosed, "RewardedClosed", e);
}

void AdStandIn::Tick() {
  ++ticks_;
  // Work queued by handlers during this Tick waits for the next one.
  std::vector<std::function<void()>> due;
  // Due work is moved out before any of it runs, because a handler that queues more would change
  // the vector under this loop. The order of queueing is kept.
  for (auto it = later_.begin(); it != later_.end();) {
    if (it->first <= ticks_) {
      due.push_back(std::move(it->second));
      it = later_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& work : due) work();

  double now = clock_.RealTime();
  // The tick test keeps an ad up for at least one frame: with length 0, one shown by a handler
  // while the counter is 6 stays until Tick 7.
  if (screen_ && screen_->shownTick < ticks_ && now + kTimeSlack >= screen_->shownAt + screen_->length)
    FinishScreenAd(true);

  if (refreshInterval_ > 0) {
    // Events are collected first and raised after the loop, since handlers may show or destroy
    // views and icons.
    std::vector<AdEvent> refreshed;
    for (auto& [view, state] : views_) {
      if (!state.placement || now - state.shownAt + kTimeSlack < refreshInterval_) continue;
      // The next interval counts from this frame: with an interval of 30, a refresh at 30.4 makes
      // the next due at 60.4.
      state.shownAt = now;
      refreshed.push_back({AdKind::Banner, *state.placement, view, {}, {}});
    }
    for (auto& e : refreshed) Notify(BannerRefreshed, "BannerRefreshed", e);
    refreshed.clear();
    // Runs after the banner handlers, so an icon one of them destroyed is not refreshed.
    for (auto& [key, state] : icons_) {
      if (now - state.shownAt + kTimeSlack < refreshInterval_) continue;
      state.shownAt = now;
      refreshed.push_back({AdKind::Icon, key.second, -1, key.first, {}});
    }
    for (auto& e : refreshed) Notify(IconRefreshed, "IconRefreshed", e);
  }
}

}  // namespace hedgerow
