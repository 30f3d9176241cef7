#pragma once
#include <functional>

#include "core/GameNumbers.h"

namespace hedgerow {

class GameObject;

// The menu panels' ad calls. Each goes through AdsManager::Instance and is skipped when the
// scene has none, so a panel never has to test for it.
class MenuAds {
 public:
  static constexpr int kNativePlacement = AdPlacement::MenuNative;  // every native ad of the menu screens

  static void ShowBanner(int placement);
  static void ShowBigBanner(int placement);
  static void HideBanner();
  static void ShowInterstitial(int placement);
  static void ShowNative(GameObject* anchor, int placement);
  static void HideNative(int placement);

  // Activates MenuManager::Instance's ad-loading overlay, which runs closingAction when it is
  // closed. With no overlay in the scene the action runs at once, so its ads are not lost.
  static void OpenAdLoadingOverlay(std::function<void()> closingAction);
};

}  // namespace hedgerow
