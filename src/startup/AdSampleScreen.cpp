/*
 * Drives the ad service by hand and prints what comes back, on screen and in the log. Button
 * methods pass requests to the service with a placement number; outcomes return through the events
 * hooked up in Subscribe, and go through Answer to Show. Subscriptions last from Activated to
 * Deactivated, while the two banner views last until Destroyed. The view numbers in firstView_ and
 * secondView_ are shared by the show, hide and event-describing code, with a negative number
 * meaning no view yet.
 */
#include "startup/AdSampleScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace hedgerow {

namespace {
const char* const kPrefix = "AdSample: ";
}  // namespace

AdService& AdSampleScreen::Ads() const { return GetEngine().GetServices().Ads(); }

// Differs from Problem only in the log level; both also put the line on screen.
void AdSampleScreen::Answer(const std::string& line) {
  GetEngine().GetLog().Info(kPrefix + line);
  Show(line);
}

void AdSampleScreen::Problem(const std::string& line) {
  GetEngine().GetLog().Warning(kPrefix + line);
  Show(line);
}

void AdSampleScreen::Show(const std::string& line) {
  // history_ keeps the full run of lines, while shown_ is trimmed from the front to shownAnswers
  // entries. A setting of 0 or less still keeps the newest line.
  history_.push_back(line);
  shown_.push_back(line);
  while (!shown_.empty() && shown_.size() > static_cast<size_t>(std::max(shownAnswers, 1))) shown_.pop_front();
  if (lastAnswer) lastAnswer->text = line;
  if (answers) {
    std::string text;
    // The line break goes in front of every line but the first, so the text has no trailing break.
    for (auto& l : shown_) text += (text.empty() ? "" : "\n") + l;
    answers->text = text;
  }
}

void AdSampleScreen::Activated() {
  // Comes before the state check, so that an initialisation finishing later is still reported.
  Subscribe();
  AdService& ads = Ads();
  if (ads.IsInitialized())
    Answer(fmt::format("ad service ready, consent {}", ads.Consent().value_or(false) ? "given" : "refused"));
  else
    Answer("ad service not initialised: press Initialize");
}

void AdSampleScreen::Deactivated() { Unsubscribe(); }

void AdSampleScreen::Destroyed() {
  // Does nothing if Deactivated already ran. Doing it before the views go means no event raised by
  // their removal reaches a screen that is being destroyed.
  Unsubscribe();
  // The views belong to this screen; leaving it takes its banners off the screen.
  AdService& ads = Ads();
  // The service may have dropped a view already, so each number is checked with it before use.
  for (int view : {firstView_, secondView_})
    if (view >= 0 && ads.HasBannerView(view)) ads.DestroyBannerView(view);
  firstView_ = secondView_ = -1;
}

void AdSampleScreen::Subscribe() {
  // initToken_ doubles as the mark of being subscribed, so a second call cannot register the
  // handlers twice and print each answer twice.
  if (initToken_ != 0) return;
  AdService& ads = Ads();
  initToken_ = ads.InitializationSucceeded.Subscribe([this] {
    AdService& service = Ads();
    Answer(fmt::format("InitializationSucceeded consent={}", service.Consent().value_or(false)));
  });
  // Holds pointers to the service's own event members, so one loop can hook them all up and
  // tokens_ can later hand each token back to the right event.
  std::pair<Event<const AdEvent&>*, const char*> events[] = {
      {&ads.InterstitialShown, "InterstitialShown"},
      {&ads.InterstitialFailedToShow, "InterstitialFailedToShow"},
      {&ads.InterstitialClosed, "InterstitialClosed"},
      {&ads.InterstitialClicked, "InterstitialClicked"},
      {&ads.RewardedShown, "RewardedShown"},
      {&ads.RewardedFailedToShow, "RewardedFailedToShow"},
      {&ads.RewardedLoaded, "RewardedLoaded"},
      {&ads.RewardedFailedToLoad, "RewardedFailedToLoad"},
      {&ads.RewardedClosed, "RewardedClosed"},
      {&ads.RewardedClicked, "RewardedClicked"},
      {&ads.RewardedCompleted, "RewardedCompleted"},
      {&ads.BannerShown, "BannerShown"},
      {&ads.BannerRefreshed, "BannerRefreshed"},
      {&ads.BannerFailedToShow, "BannerFailedToShow"},
      {&ads.BannerClicked, "BannerClicked"},
      {&ads.IconClosed, "IconClosed"},
      {&ads.IconClicked, "IconClicked"},
      {&ads.IconShown, "IconShown"},
      {&ads.IconRefreshed, "IconRefreshed"},
      {&ads.IconFailedToShow, "IconFailedToShow"},
      {&ads.NativeShown, "NativeShown"},
      {&ads.NativeFailedToShow, "NativeFailedToShow"},
  };
  for (auto& [event, name] : events) {
    // Copied into the handler, which outlives this table. The handler also holds this, which is
    // why Unsubscribe must run before the screen goes away.
    std::string label = name;
    tokens_.emplace_back(event,
                         event->Subscribe([this, label](const AdEvent& e) { Answer(label + " " + Describe(e)); }));
  }
}

std::string AdSampleScreen::Describe(const AdEvent& e) const {
  // View numbers are the service's and depend on what earlier scenes made; name this screen's own.
  if (e.view < 0 || (e.view != firstView_ && e.view != secondView_)) return e.ToString();
  // The event is const, so the number is blanked in a copy. If firstView_ is 7, an event for view
  // 7 reads as "first view" followed by the text of the copy.
  AdEvent rest = e;
  rest.view = -1;
  return std::string(e.view == firstView_ ? "first view " : "second view ") + rest.ToString();
}

void AdSampleScreen::Unsubscribe() {
  if (initToken_ == 0) return;
  AdService& ads = Ads();
  ads.InitializationSucceeded.Unsubscribe(initToken_);
  // Back to 0 so that the next activation can subscribe again.
  initToken_ = 0;
  for (auto& [event, token] : tokens_) event->Unsubscribe(token);
  tokens_.clear();
}

// With no toggle set, consent is passed as false.
void AdSampleScreen::Initialize() { Ads().Initialize(consentToggle && consentToggle->IsOn()); }

// Takes the stored number by reference, so a newly made view is remembered for the next call. A
// number the service no longer knows is replaced rather than used.
int AdSampleScreen::EnsureView(int& view, const char* name) {
  AdService& ads = Ads();
  if (view < 0 || !ads.HasBannerView(view)) view = ads.CreateBannerView(name);
  return view;
}

void AdSampleScreen::ShowBannerInFirstView(int placement) {
  Ads().ShowBanner(EnsureView(firstView_, "AdSample first banner"), placement);
}

void AdSampleScreen::ShowBannerInSecondView(int placement) {
  Ads().ShowBanner(EnsureView(secondView_, "AdSample second banner"), placement);
}

// Keeps the view numbers, so a later show reuses the same views for as long as the service has
// them.
void AdSampleScreen::HideBanner() {
  AdService& ads = Ads();
  for (int view : {firstView_, secondView_})
    if (view >= 0 && ads.HasBannerView(view)) ads.HideBanner(view);
}

void AdSampleScreen::ShowInterstitial(int placement) { Ads().ShowInterstitial(placement); }

void AdSampleScreen::ShowNative(int placement) {
  // Without an anchor no request reaches the service, and the refusal is shown as a warning.
  if (!nativeAnchor) return Problem(fmt::format("native placement {}: no nativeAnchor set on the screen", placement));
  // The service is given the anchor's path, not the object.
  Ads().ShowNative(placement, nativeAnchor->Path());
}

void AdSampleScreen::HideNative(int placement) { Ads().HideNative(placement); }

void AdSampleScreen::ShowIcon(int placement) {
  if (!iconAnchor) return Problem(fmt::format("icon placement {}: no iconAnchor set on the screen", placement));
  Ads().ShowIcon(iconAnchor->Path(), placement, /*pulse=*/true, /*repeatForever=*/false);
}

void AdSampleScreen::HideIcon(int placement) {
  if (!iconAnchor) return Problem(fmt::format("icon placement {}: no iconAnchor set on the screen", placement));
  // The icon is named by path and placement together, so iconAnchor must still have the path it
  // had when ShowIcon was called.
  Ads().DestroyIcon(iconAnchor->Path(), placement);
}

void AdSampleScreen::CheckRewarded(int placement) {
  // The answer is returned at once and printed here, whereas loading and showing report through
  // the subscribed events.
  bool available = Ads().IsRewardedAvailable(placement);
  Answer(fmt::format("RewardedAvailable placement={} {}", placement, available ? "yes" : "no"));
}

void AdSampleScreen::LoadRewarded(int placement) { Ads().LoadRewarded(placement); }

void AdSampleScreen::ShowRewarded(int placement) { Ads().ShowRewarded(placement); }

}  // namespace hedgerow
