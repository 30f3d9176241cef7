/*
 * Starts the ad service with the player's consent choice and loads the test scene once the service
 * reports success, listening only while the object is active.
 */
#include "startup/Splash.h"

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace hedgerow {

void Splash::Activated() {
  auto& ads = GetEngine().GetServices().Ads();
  if (initToken_ == 0) initToken_ = ads.InitializationSucceeded.Subscribe([this] { onAdMediatorInitialization(); });
}

// Clearing the token lets the next activation subscribe again.
void Splash::Deactivated() {
  GetEngine().GetServices().Ads().InitializationSucceeded.Unsubscribe(initToken_);
  initToken_ = 0;
}

void Splash::InitializeButtonPressed() {
  // An unset toggle counts as no consent.
  bool consent = UserConsentToggle && UserConsentToggle->IsOn();
  GetEngine().GetServices().Ads().Initialize(consent);
  if (initButton) initButton->interactable = false;
  if (UserConsentToggle) UserConsentToggle->interactable = false;
}

void Splash::onAdMediatorInitialization() {
  GetEngine().GetLog().Info("Splash: onAdMediatorInitialization called ");
  GetEngine().LoadScene(kTestScene);
}

}  // namespace hedgerow
