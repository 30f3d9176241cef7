#pragma once
#include "platform/engine/Math.h"

namespace hedgerow {

class Collider;
class GameObject;
class Rigidbody;

// What a ray cast found. The pointers stay valid for the rest of the frame (destruction is deferred
// to its end); keep a Ref to hold on longer.
struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* object = nullptr;    // the collider's object
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  Vec3 point{0.0f};
  Vec3 normal{0.0f};      // the surface normal at the point, facing the ray
  float distance = 0.0f;  // from the ray's origin
};

}  // namespace hedgerow
