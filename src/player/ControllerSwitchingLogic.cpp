/*
 * Swaps groups of objects when the player gets in or out of a vehicle. FirstFrame sets the scene
 * up by chapter. SwitchToBike and SwitchToCar share Enter, which stores the parked vehicle's pose
 * and puts the driveable one there; SwitchToFoot returns the parked one to that stored pose.
 * tempVehicleHolder therefore has to name the same vehicle when the player gets out as when he got
 * in.
 */
#include "player/ControllerSwitchingLogic.h"

#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace hedgerow {

void ControllerSwitchingLogic::FirstFrame() {
  // Set before the chapter is looked at, so `instance` also names this component in the chapters
  // where it switches itself off.
  instance = this;
  isFoot_Controller = true;
  const int chapter = SettingsKeys::ChapterSelected.Read(GetEngine().Store());
  switch (chapter) {
    case kBikeChapter:
    case kCarChapter:
      SetActive(bikeCar_SpawnPoints, false);
      if (switchToBike_Button) {
        // Only the picture and the button component are switched off; the button's object stays
        // active.
        if (auto* image = switchToBike_Button->GetComponent<Image>()) image->SetEnabled(false);
        if (auto* button = switchToBike_Button->GetComponent<Button>()) button->SetEnabled(false);
      }
      Object().SetActive(false);
      break;
    case kSpawnPointsChapter:
      StartRoutine(Wait());
      SetAllActive(foot_Objects, true);
      SetAllActive(bike_Objects, false);
      break;
    case kNoVehiclesChapter:
      SetActive(bikeCar_SpawnPoints, false);
      SetAllActive(foot_Objects, true);
      SetAllActive(bike_Objects, false);
      break;
    // Other chapters leave the groups and spawn points as the scene has them.
    default:
      break;
  }
}

void ControllerSwitchingLogic::Frame() {
  // Only from on foot: in the car it would leave both vehicles' groups up, and on the bike it would
  // pull the ridden bike back to where it was parked.
  if (isFoot_Controller && GetEngine().System<Input>().GetKeyDown(Key::Space)) SwitchToBike();
}

Routine ControllerSwitchingLogic::Wait() {
  // Nothing here hides the spawn points beforehand, so the scene has to start with them inactive
  // for the pause to show.
  co_await WaitForSeconds(kSpawnPointsDelay);
  SetActive(bikeCar_SpawnPoints, true);
}

void ControllerSwitchingLogic::Enter(GameObject* vehicle, const std::vector<Ref<GameObject>>& group, float lift) {
  SetActive(switchToFoot_Button, true);
  SetActive(switchToBike_Button, false);
  SetActive(switchToCar_Button, false);
  // With no parked vehicle at hand the groups still change over, and the driveable one stays where
  // it was.
  if (GameObject* parked = tempVehicleHolder.Get()) {
    parked->SetActive(false);
    tempVehicleHolder_Position = parked->Position();
    tempVehicleHolder_Rotation = parked->Rotation();
    if (vehicle) {
      // A car parked at height 1 is placed at 9 (lift 8); a bike takes exactly the parked height
      // (lift 0).
      vehicle->SetPosition(tempVehicleHolder_Position + Vec3(0.0f, lift, 0.0f));
      vehicle->SetRotation(tempVehicleHolder_Rotation);
    }
  }
  // Hiding comes before showing, so an object listed in both groups ends up active.
  SetAllActive(foot_Objects, false);
  SetAllActive(group, true);
}

void ControllerSwitchingLogic::SwitchToBike() {
  // Each switch leaves exactly one of the three flags true; Frame relies on this to ignore Space
  // while riding.
  isBike_Controller = true;
  isFoot_Controller = isCar_Controller = false;
  Enter(realBike.Get(), bike_Objects, 0.0f);
  activeVehicle = realBike;
}

void ControllerSwitchingLogic::SwitchToCar() {
  isCar_Controller = true;
  isFoot_Controller = isBike_Controller = false;
  Enter(realCar.Get(), car_Objects, kCarLift);
  activeVehicle = realCar;
}

void ControllerSwitchingLogic::SwitchToFoot() {
  // activeVehicle is left alone, so on foot it still names the last vehicle driven; the flags tell
  // whether one is in use.
  isFoot_Controller = true;
  isBike_Controller = isCar_Controller = false;
  SetActive(switchToFoot_Button, false);
  SetActive(switchToBike_Button, false);
  SetActive(switchToCar_Button, false);
  if (GameObject* parked = tempVehicleHolder.Get()) {
    parked->SetPosition(tempVehicleHolder_Position);
    parked->SetRotation(tempVehicleHolder_Rotation);
    parked->SetActive(true);
    Minimap::ShowMarker(*parked);
  }
  SetAllActive(bike_Objects, false);
  SetAllActive(car_Objects, false);
  // The character is not moved: it comes back where it got in.
  SetAllActive(foot_Objects, true);
}

void ControllerSwitchingLogic::Reflect(TypeBuilder<ControllerSwitchingLogic>& b) {
  using C = ControllerSwitchingLogic;
  b.Field("bikeCar_SpawnPoints", &C::bikeCar_SpawnPoints)
      .Field("foot_Objects", &C::foot_Objects)
      .Field("bike_Objects", &C::bike_Objects)
      .Field("car_Objects", &C::car_Objects)
      .Field("switchToFoot_Button", &C::switchToFoot_Button)
      .Field("switchToBike_Button", &C::switchToBike_Button)
      .Field("switchToCar_Button", &C::switchToCar_Button)
      .Field("realBike", &C::realBike)
      .Field("realCar", &C::realCar)
      .Field("tempVehicleHolder", &C::tempVehicleHolder)
      .Field("activeVehicle", &C::activeVehicle)
      .Field("isFoot_Controller", &C::isFoot_Controller)
      .Field("isBike_Controller", &C::isBike_Controller)
      .Field("isCar_Controller", &C::isCar_Controller)
      .Field("tempVehicleHolder_Position", &C::tempVehicleHolder_Position)
      .Field("tempVehicleHolder_Rotation", &C::tempVehicleHolder_Rotation)
      .Op("SwitchToBike", &C::SwitchToBike)
      .Op("SwitchToCar", &C::SwitchToCar)
      .Op("SwitchToFoot", &C::SwitchToFoot)
      .Op("Wait", &C::Wait);
}

}  // namespace hedgerow
