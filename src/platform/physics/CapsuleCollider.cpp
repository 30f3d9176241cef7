/*
 * Builds the world capsule from the object's pose, taking the larger scale across the axis so that
 * it stays round.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace hedgerow {

Shape CapsuleCollider::MakeWorldShape() const {
  const GameObject& o = Object();
  int axis = std::clamp(direction_, 0, 2);
  Vec3 s = glm::abs(o.LossyScale());
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = radius_ * across;
  // Half the distance between the cap centres; 0, a sphere, when the height is under the diameter.
  float halfCore = std::max(height_ * s[axis], 2.0f * r) * 0.5f - r;
  Vec3 local(0.0f);
  local[axis] = 1.0f;
  Vec3 along = o.Rotation() * local;
  Vec3 c = o.TransformPoint(center_);
  return Shape::Capsule(c - along * halfCore, c + along * halfCore, r);
}

}  // namespace hedgerow
