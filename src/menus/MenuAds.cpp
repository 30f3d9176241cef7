/*
 * Forwards each menu ad request to the live AdsManager and drops it when there is none. The
 * overlay helper takes another route: it finds its handler through MenuManager and leaves it an
 * action to run later.
 */
#include "menus/MenuAds.h"

#include <utility>

#include "core/AdsManager.h"
#include "menus/MenuManager.h"
#include "platform/engine/Engine.h"
#include "startup/FakeLoadingAdHandler.h"

namespace hedgerow {

void MenuAds::ShowBanner(int placement) {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBanner(placement);
}

void MenuAds::ShowBigBanner(int placement) {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBigBanner(placement);
}

void MenuAds::HideBanner() {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideBanner();
}

void MenuAds::ShowInterstitial(int placement) {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowIntertititalAds(placement);
}

void MenuAds::ShowNative(GameObject* anchor, int placement) {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowNativeAds(anchor, placement);
}

void MenuAds::HideNative(int placement) {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->HideNativeAds(placement);
}

void MenuAds::OpenAdLoadingOverlay(std::function<void()> closingAction) {
  MenuManager* menu = MenuManager::Instance.Get();
  GameObject* overlay = menu ? menu->ad_Loading.Get() : nullptr;
  FakeLoadingAdHandler* handler = overlay ? overlay->GetComponent<FakeLoadingAdHandler>() : nullptr;
  // A missing controller, overlay or handler all end here, and the action then runs before this
  // call returns.
  if (!handler) {
    if (closingAction) closingAction();
    return;
  }
  overlay->SetActive(true);
  // The assignment replaces an action still stored from an earlier opening, so the latest one is
  // kept.
  handler->previousAds_Function = std::move(closingAction);
}

}  // namespace hedgerow
