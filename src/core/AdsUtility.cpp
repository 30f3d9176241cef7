/*
 * Forwards static calls to whichever object can serve them. Interstitials go straight to the ad
 * service of the attached engine, while banners go through the live AdsManager, which holds the
 * banner views. The rating page and the feedback mail are opened as URLs by the application
 * service, with the app id, subject and body passed through MyEscapeURL first.
 */
#include "core/AdsUtility.h"

#include "core/AdsManager.h"
#include "core/CoreRuntime.h"
#include "core/GameNumbers.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace hedgerow {

namespace {
// Compares explicit ASCII ranges, so the result does not depend on the locale as isalnum would.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

// Form-style escaping, spaces as "+".
std::string EscapeForm(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Taken as unsigned char so that bytes from 0x80 up stay positive and both halves index kHex
  // within 0..15. UTF-8 text is escaped byte by byte: the two bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}
}  // namespace

void AdsUtility::showAd(int index) {
  if (Engine* engine = CoreRuntime::Current()) engine->GetServices().Ads().ShowInterstitial(index);
}

void AdsUtility::showBanner(int index) {
  if (AdsManager::Instance) AdsManager::Instance->ShowBanner(index);
}

void AdsUtility::showBigBanner(int index) {
  if (AdsManager::Instance) AdsManager::Instance->ShowBigBanner(index);
}

// Both hide both banner views.
void AdsUtility::hideBanner() {
  log("Hiding Banner in Utils.");
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void AdsUtility::hideBigBanner() {
  log("Hiding Banner in Utils.");
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
}

void AdsUtility::showRewardedVideo() { log("Rewarded Button Clicked... showRewardedVideo"); }

// The dialog is requested before the interstitial. Each step looks up the engine for itself, so
// without one both do nothing.
void AdsUtility::showExitAd() {
  if (Engine* engine = CoreRuntime::Current()) engine->GetServices().Ads().CallUtility("showExitDialog");
  showAd(AdPlacement::ExitInterstitial);
}

void AdsUtility::openRateApp() {
  Engine* engine = CoreRuntime::Current();
  if (!engine) return;
  ApplicationService& app = engine->GetServices().Application();
  // The host is read at call time, so a changed storeWebHost applies to the next call. The path
  // begins with "/", so the host must not end with one.
  app.OpenUrl(storeWebHost + std::string(kStoreDetailsPath) + "?id=" + MyEscapeURL(app.Identifier()));
}

void AdsUtility::sendFeedbackEmail(const std::string& supportEmail) {
  Engine* engine = CoreRuntime::Current();
  if (!engine) return;
  ApplicationService& app = engine->GetServices().Application();
  std::string subject = "Issues With: " + app.ProductName() + " Platform: " + app.PlatformName();
  std::string body = "Please Type Your Feedback Below";
  app.OpenUrl("mailto:" + supportEmail + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body));
}

std::string AdsUtility::MyEscapeURL(const std::string& url) {
  // A literal "+" is already "%2B" here, so only spaces turn into "%20".
  std::string escaped = EscapeForm(url);
  // Second pass over the form-style text: "A+B C" arrives as "A%2BB+C" and leaves as "A%2BB%20C".
  std::string out;
  out.reserve(escaped.size());
  for (char c : escaped) {
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

void AdsUtility::log(const std::string& msg) {
  if (Engine* engine = CoreRuntime::Current()) engine->GetLog().Info(msg);
}

}  // namespace hedgerow
