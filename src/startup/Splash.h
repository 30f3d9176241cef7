#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace hedgerow {

// The ad service's start-up screen: the player sets the consent toggle and starts the service,
// which then opens the ad test scene.
class Splash : public Component {
 public:
  static constexpr const char* kTestScene = "AdMediatorSample";

  Ref<Toggle> UserConsentToggle;
  Ref<Button> initButton;

  void Activated() override;
  void Deactivated() override;

  void InitializeButtonPressed();
  void onAdMediatorInitialization();

  static void Reflect(TypeBuilder<Splash>& b) {
    b.Field("UserConsentToggle", &Splash::UserConsentToggle)
        .Field("initButton", &Splash::initButton)
        .Op("InitializeButtonPressed", &Splash::InitializeButtonPressed);
  }

 private:
  std::uint64_t initToken_ = 0;  // 0: not subscribed
};

}  // namespace hedgerow
