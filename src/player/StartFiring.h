#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class LaserScope;

// Starts a sniper's laser sight on its first frame and keeps the sniper facing the player's
// camera. One scene.
class StartFiring : public Component {
 public:
  Ref<GameObject> parent;  // turned towards the camera
  Ref<GameObject> mainCamTransform;
  Ref<LaserScope> laserHandler;

  void StartLaser();
  // Bound by the scene: the laser sight goes.
  void TurnOffLaser();

  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<StartFiring>& b);
};

}  // namespace hedgerow
