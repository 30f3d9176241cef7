#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// A civilian that wanders: along its PathMover's path when it has one (the mover walks it), else
// to random points within `wanderRadius` of where it started, resting `restTime` at each (with its
// NavAgent when it has one). Dead() stops it for good and runs FpsRules::WanderingDead. One scene.
class WanderingAI : public Component {
 public:
  float walkSpeed = 1.5f;
  float wanderRadius = 8.0f;
  float restTime = 2.0f;
  float arriveDistance = 0.3f;
  bool dead = false;
  Vec3 home{0.0f};
  Vec3 destination{0.0f};

  void Dead();

  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<WanderingAI>& b);

 private:
  void PickDestination();
  bool walking_ = false;
  double restUntil_ = 0.0;
};

}  // namespace hedgerow
