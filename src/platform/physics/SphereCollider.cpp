/*
 * Builds the world-space sphere from the object's transform, taking absolute scales so that
 * mirroring does not turn the radius negative.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/engine/GameObject.h"

namespace hedgerow {

Shape SphereCollider::MakeWorldShape() const {
  const GameObject& o = Object();
  Vec3 s = glm::abs(o.LossyScale());
  return Shape::Sphere(o.TransformPoint(center_), radius_ * std::max(s.x, std::max(s.y, s.z)));
}

}  // namespace hedgerow
