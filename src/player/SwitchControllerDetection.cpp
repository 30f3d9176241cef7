/*
 * Reacts to trigger contacts in two separate ways, chosen by tags and controllerType. Contact with
 * the player shows or hides the switch buttons and records this object in the shared
 * ControllerSwitchingLogic. Contact with a finish zone sets isParking, which Frame turns into bar
 * progress until Parked ends the ride.
 */
#include "player/SwitchControllerDetection.h"

#include "mission/LevelHandler.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "player/ControllerSwitchingLogic.h"

namespace hedgerow {

void SwitchControllerDetection::FirstFrame() {
  if (Object().CompareTag(kVehicleTag) && minimap) minimap->SetTarget(&Object());
}

void SwitchControllerDetection::TriggerEnter(Collider& other) {
  if (!other.Object().CompareTag(kPlayerTag)) return;
  ControllerSwitchingLogic* switcher = ControllerSwitchingLogic::instance.Get();
  // The buttons are offered only to a player on foot; without a switcher there is nothing to
  // offer.
  if (!switcher || !switcher->isFoot_Controller) return;
  if (controllerType == ControllerType::Bike && !switcher->isBike_Controller) {
    if (switcher->switchToBike_Button) switcher->switchToBike_Button->SetActive(true);
    // Records which vehicle the button refers to, even when no button is set.
    switcher->tempVehicleHolder = &Object();
  } else if (controllerType == ControllerType::Car && !switcher->isCar_Controller) {
    if (switcher->switchToCar_Button) switcher->switchToCar_Button->SetActive(true);
    switcher->tempVehicleHolder = &Object();
  }
}

bool SwitchControllerDetection::InFinishZone(const Collider& other) const {
  return Object().CompareTag(kVehicleTag) && other.Object().CompareTag(kFinishZoneTag) &&
         controllerType == ControllerType::Bike;
}

void SwitchControllerDetection::TriggerStay(Collider& other) {
  if (!InFinishZone(other)) return;
  isParking = true;
  // The first zone met, or one set by the scene, is kept; Parked switches that one off.
  if (!parkingTrigger) parkingTrigger = &other.Object();
}

void SwitchControllerDetection::TriggerExit(Collider& other) {
  if (other.Object().CompareTag(kPlayerTag)) {
    if (ControllerSwitchingLogic* switcher = ControllerSwitchingLogic::instance.Get()) {
      // Both buttons are hidden whichever type this is, and the holder is cleared so that it does
      // not keep pointing at a vehicle the player has left.
      for (GameObject* button : {switcher->switchToBike_Button.Get(), switcher->switchToCar_Button.Get()})
        if (button && button->ActiveSelf()) button->SetActive(false);
      switcher->tempVehicleHolder.Reset();
    }
  }
  if (InFinishZone(other)) {
    isParking = false;
    if (parkingImage) parkingImage->SetFillAmount(0.0f);
  }
}

void SwitchControllerDetection::Frame() {
  if (!isParking || isParked || !parkingImage) return;
  Image& bar = *parkingImage;
  // Scaled by frame time, so the fill does not depend on frame rate: a speed of 0.25 fills an
  // empty bar in four seconds.
  bar.SetFillAmount(bar.FillAmount() + parkingImageFillSpeed * static_cast<float>(GetTime().deltaTime));
  if (bar.FillAmount() >= 1.0f) Parked();
}

void SwitchControllerDetection::Parked() {
  // Set first, and checked by Frame, so the ride is ended only once.
  isParked = true;
  // Frame is the only caller and has already checked that parkingImage is set.
  parkingImage->SetEnabled(false);
  if (parkingTrigger) parkingTrigger->SetActive(false);
  if (LevelHandler* level = LevelHandler::instance.Get()) {
    level->SwitchToFoot();
    if (Object().CompareTag(kVehicleTag) && minimap) {
      // The level's fpsPlayer comes first, with mainFpsPlayer as the fallback; with neither, the
      // minimap keeps its target.
      GameObject* player = level->fpsPlayer ? level->fpsPlayer.Get() : level->mainFpsPlayer.Get();
      if (player) minimap->SetTarget(player);
    }
  }
}

void SwitchControllerDetection::Reflect(TypeBuilder<SwitchControllerDetection>& b) {
  using S = SwitchControllerDetection;
  b.Field("minimap", &S::minimap)
      .Field("parkingImage", &S::parkingImage)
      .Field("parkingImageFillSpeed", &S::parkingImageFillSpeed)
      .Field("isParking", &S::isParking)
      .Field("isParked", &S::isParked)
      .Field("controllerType", &S::controllerType)
      .Field("parkingTrigger", &S::parkingTrigger);
}

}  // namespace hedgerow
