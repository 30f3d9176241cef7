#pragma once
#include "platform/engine/Component.h"
#include "player/ControllerType.h"

namespace hedgerow {

class Image;
class Minimap;

// On a parked vehicle or a vehicle zone: offers the ride-bike or drive-car button while the player
// stands in it on foot. On the ridden vehicle of the bike and car chapters (tagged "Bike", type
// Bike): fills the parking bar while the vehicle stays in a finish zone ("FOOTTRIGGER"), empties it
// when the vehicle leaves, and once it is full ends the ride through the level set-up. One scene.
class SwitchControllerDetection : public Component {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kVehicleTag = "Bike";
  static constexpr const char* kFinishZoneTag = "FOOTTRIGGER";

  Ref<Minimap> minimap;  // optional; follows the ridden vehicle, then the player on foot
  Ref<Image> parkingImage;
  float parkingImageFillSpeed = 0.0f;  // per second
  bool isParking = false;
  bool isParked = false;  // once set, never cleared
  ControllerType controllerType = ControllerType::Bike;
  Ref<GameObject> parkingTrigger;

  void FirstFrame() override;
  void Frame() override;
  void TriggerEnter(Collider& other) override;
  void TriggerStay(Collider& other) override;
  void TriggerExit(Collider& other) override;

  static void Reflect(TypeBuilder<SwitchControllerDetection>& b);

 private:
  // This is the ridden vehicle and `other` a finish zone.
  bool InFinishZone(const Collider& other) const;
  void Parked();
};

}  // namespace hedgerow
