#pragma once
#include <string>
#include <string_view>

namespace hedgerow {

// Thin ad calls for the gameplay HUD, the store page and the feedback mail. Works through the
// engine that CoreRuntime has attached and AdsManager::Instance; each call does nothing when
// what it needs is absent. Main thread only.
class AdsUtility {
 public:
  // Web host of the platform's app store. Neutral by default; the runner may set the real one.
  static constexpr std::string_view kStoreWebHost = "https://store.example.com";
  static inline std::string storeWebHost{kStoreWebHost};
  static constexpr std::string_view kStoreDetailsPath = "/store/apps/details";

  static void showAd(int index);
  static void showBanner(int index);
  static void showBigBanner(int index);
  static void hideBanner();
  static void hideBigBanner();
  static void showRewardedVideo();
  static void showExitAd();
  static void openRateApp();
  static void sendFeedbackEmail(const std::string& supportEmail);
  // URL-escapes every byte but letters, digits and "-_.~", with spaces as "%20" (never "+").
  static std::string MyEscapeURL(const std::string& url);
  static void log(const std::string& msg);
};

}  // namespace hedgerow
