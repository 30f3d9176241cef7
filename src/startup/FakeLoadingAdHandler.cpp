#include "startup/FakeLoadingAdHandler.h"

#include "core/AdsManager.h"
#include "platform/engine/Engine.h"

namespace hedgerow {

namespace {
void InvokeAll(std::vector<Binding> bindings) {  // a copy: a bound operation may change the list
  for (auto& binding : bindings) binding.Invoke();
}
}  // namespace

void FakeLoadingAdHandler::Activated() {
  time = timeToEnable_Cross_BTN;
  fillTime = 0;
  if (tapToContinue_BTN) tapToContinue_BTN->SetActive(false);
  nativeIndex = kAdPlacement;
  if (AdsManager* ads = AdsManager::Instance.Get()) {
    ads->ShowBanner(kAdPlacement);
    ads->ShowNativeAds(nativeAD_GB.Get(), nativeIndex);
  }
  InvokeAll(onEnable);
  StartRoutine(ShowContinueButton());
}

// The overlay usually opens over a paused game, so the wait is in real time.
Routine FakeLoadingAdHandler::ShowContinueButton() {
  co_await WaitForSecondsRealtime(timeToEnable_Cross_BTN);
  if (tapToContinue_BTN) tapToContinue_BTN->SetActive(true);
}

void FakeLoadingAdHandler::Deactivated() {
  GetEngine().SetTimeScale(1.0);
  InvokeAll(onDisable);
  if (AdsManager* ads = AdsManager::Instance.Get()) {
    ads->HideBanner();
    ads->HideNativeAds(nativeIndex);
  }
  // Copies, so a callback may set new ones (or reopen the overlay) while it runs.
  if (auto callback = previousAds_Function) callback();
  if (auto callback = gameCompleteStarsAndCounter) callback();
}

void FakeLoadingAdHandler::Close() { Object().SetActive(false); }

}  // namespace hedgerow
