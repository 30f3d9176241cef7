#pragma once
#include <functional>
#include <vector>

#include "core/GameNumbers.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// The ad-loading overlay that stands in front of a screen while its ads come up. Callers set a
// callback and activate the overlay; closing it resumes the game and runs the callbacks.
// The overlay is opened and closed many times in one scene and keeps its callbacks between uses.
class FakeLoadingAdHandler : public Component {
 public:
  static constexpr int kAdPlacement = AdPlacement::Overlay;  // banner and native ad of the overlay

  std::vector<Binding> onEnable;
  std::vector<Binding> onDisable;
  Ref<GameObject> nativeAD_GB;       // where the native ad is laid out
  float timeToEnable_Cross_BTN = 0;  // real seconds before the continue button shows
  Ref<GameObject> tapToContinue_BTN;
  float time = 0;       // reset on opening; nothing reads it
  float fillTime = 0;   // reset on opening; nothing reads it
  int nativeIndex = 0;  // placement of the native ad shown, hidden on closing

  // Set by the screen that opens the overlay; both stay set after they ran.
  std::function<void()> previousAds_Function;
  std::function<void()> gameCompleteStarsAndCounter;

  void Activated() override;
  void Deactivated() override;

  // The continue button's binding: deactivates the overlay.
  void Close();

  static void Reflect(TypeBuilder<FakeLoadingAdHandler>& b) {
    b.Field("onEnable", &FakeLoadingAdHandler::onEnable)
        .Field("onDisable", &FakeLoadingAdHandler::onDisable)
        .Field("nativeAD_GB", &FakeLoadingAdHandler::nativeAD_GB)
        .Field("timeToEnable_Cross_BTN", &FakeLoadingAdHandler::timeToEnable_Cross_BTN)
        .Field("tapToContinue_BTN", &FakeLoadingAdHandler::tapToContinue_BTN)
        .Field("time", &FakeLoadingAdHandler::time)
        .Field("fillTime", &FakeLoadingAdHandler::fillTime)
        .Field("nativeIndex", &FakeLoadingAdHandler::nativeIndex)
        .Op("Close", &FakeLoadingAdHandler::Close);
  }

 private:
  Routine ShowContinueButton();
};

}  // namespace hedgerow
