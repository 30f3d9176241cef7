/*
 * Passes scene calls on to the referenced laser sight and turns one object to face another each
 * frame, skipping whatever reference is empty.
 */
#include "player/StartFiring.h"

#include "platform/engine/Engine.h"
#include "player/LaserScope.h"

namespace hedgerow {

void StartFiring::FirstFrame() { StartLaser(); }

void StartFiring::StartLaser() {
  if (LaserScope* laser = laserHandler.Get()) laser->ResetTarget();
}

void StartFiring::TurnOffLaser() {
  // Destroys the whole object that carries the LaserScope, not just the component.
  if (LaserScope* laser = laserHandler.Get()) GetEngine().Destroy(&laser->Object());
}

void StartFiring::Frame() {
  // Only the camera object's position matters here, not where it is looking.
  if (mainCamTransform && parent) parent->LookAt(mainCamTransform->Position());
}

void StartFiring::Reflect(TypeBuilder<StartFiring>& b) {
  b.Field("parent", &StartFiring::parent)
      .Field("mainCamTransform", &StartFiring::mainCamTransform)
      .Field("laserHandler", &StartFiring::laserHandler)
      .Op("StartLaser", &StartFiring::StartLaser)
      .Op("TurnOffLaser", &StartFiring::TurnOffLaser);
}

}  // namespace hedgerow
