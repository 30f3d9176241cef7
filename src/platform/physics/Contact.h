#pragma once
#include "platform/engine/Math.h"

namespace hedgerow {

class Collider;
class GameObject;
class Rigidbody;

// A contact between two solid colliders, as seen by one side (the receiver of the event).
// The pointers stay valid while the event is delivered.
struct Contact {
  Collider* thisCollider = nullptr;   // the receiver's collider
  Collider* collider = nullptr;       // the other collider
  GameObject* otherObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;     // the body of the other collider, if any
  Vec3 point{0.0f};                   // roughly where they touch
  Vec3 normal{0.0f};                  // unit, pointing from the other collider towards this one
  // This side's velocity minus the other's when they met (for an exit: when they parted).
  Vec3 relativeVelocity{0.0f};
};

}  // namespace hedgerow
