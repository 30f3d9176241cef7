/*
 * Enables the referenced box collider on each entry, whoever enters. Repeat entries change
 * nothing, and no code here disables it.
 */
#include "mission/EdgeClimbTriggerActivate.h"

#include "platform/physics/BoxCollider.h"

namespace hedgerow {

void EdgeClimbTriggerActivate::Reflect(TypeBuilder<EdgeClimbTriggerActivate>& b) {
  b.Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}

void EdgeClimbTriggerActivate::TriggerEnter(Collider&) {
  if (triggerToActivate) triggerToActivate->SetEnabled(true);
}

}  // namespace hedgerow
