#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

// Switches the player between on foot, the motorbike and the car: each is a group of objects
// (controllable body, camera, on-screen controls) shown while it is in use. Entering a parked
// vehicle hides it and brings the driveable one to its place; getting out puts the parked one back.
// In the bike and car chapters the level set-up runs the ride instead, and this switches itself
// off. One scene; `instance` is process-wide and reads empty once its scene is gone.
class ControllerSwitchingLogic : public Component {
 public:
  static constexpr int kSpawnPointsChapter = 3;  // the parked vehicles appear after a pause
  static constexpr int kNoVehiclesChapter = 4;
  static constexpr int kBikeChapter = 8;
  static constexpr int kCarChapter = 9;
  static constexpr double kSpawnPointsDelay = 1.5;  // game seconds
  static constexpr float kCarLift = 8.0f;           // the car comes down onto its wheels

  static inline Ref<ControllerSwitchingLogic> instance;

  Ref<GameObject> bikeCar_SpawnPoints;
  std::vector<Ref<GameObject>> foot_Objects;
  std::vector<Ref<GameObject>> bike_Objects;
  std::vector<Ref<GameObject>> car_Objects;
  Ref<GameObject> switchToFoot_Button;
  Ref<GameObject> switchToBike_Button;
  Ref<GameObject> switchToCar_Button;
  Ref<GameObject> realBike;
  Ref<GameObject> realCar;
  Ref<GameObject> tempVehicleHolder;  // the parked vehicle at hand, set by its zone
  Ref<GameObject> activeVehicle;
  bool isFoot_Controller = false;
  bool isBike_Controller = false;
  bool isCar_Controller = false;
  Vec3 tempVehicleHolder_Position{0.0f};
  Quat tempVehicleHolder_Rotation{1, 0, 0, 0};

  void FirstFrame() override;
  void Frame() override;

  void SwitchToBike();
  void SwitchToCar();
  void SwitchToFoot();
  Routine Wait();

  static void Reflect(TypeBuilder<ControllerSwitchingLogic>& b);

 private:
  // Shared by the bike and the car: hides the parked vehicle and brings `vehicle` there, `lift` up.
  void Enter(GameObject* vehicle, const std::vector<Ref<GameObject>>& group, float lift);
};

}  // namespace hedgerow
