#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class BoxCollider;

// Switches on a climbing trigger once anything has entered this volume. One scene.
class EdgeClimbTriggerActivate : public Component {
 public:
  Ref<BoxCollider> triggerToActivate;

  void TriggerEnter(Collider& other) override;

  static void Reflect(TypeBuilder<EdgeClimbTriggerActivate>& b);
};

}  // namespace hedgerow
