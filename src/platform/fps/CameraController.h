#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class FPSPlayer;
class WeaponBehavior;

// The player's camera: sits on the camera object, whose forward is where the player aims. After
// each frame's updates it follows the player at eye height (from behind in third person; not when
// it is itself under the player) and moves its field of view towards the zoom of the weapon in
// hand while the player is zoomed. Its rotation belongs to whoever turns the look. One scene.
class CameraController : public Component {
 public:
  Ref<GameObject> playerObj;
  Ref<WeaponBehavior> gun;  // the weapon in hand (set by the weapon inventory)
  bool thirdPerson = false;
  bool followPlayer = true;
  Vec3 eyeOffset{0.0f, 0.7f, 0.0f};           // from the player's position, world space
  Vec3 thirdPersonOffset{0.0f, 0.5f, -3.0f};  // in the camera's own space
  float defaultFov = 60.0f;
  float fieldOfView = 60.0f;
  float zoomSpeed = 120.0f;  // degrees of field of view per second of game time

  FPSPlayer* Player() const;

  void FirstFrame() override;
  void AfterFrame() override;

  static void Reflect(TypeBuilder<CameraController>& b);
};

}  // namespace hedgerow
