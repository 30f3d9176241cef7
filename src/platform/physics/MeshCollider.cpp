/*
 * Represents the collider in the world as a turned, scaled box, not as triangles.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/engine/GameObject.h"

namespace hedgerow {

Shape MeshCollider::MakeWorldShape() const {
  const GameObject& o = Object();
  return Shape::Box(o.TransformPoint(center_), o.Rotation(), size_ * 0.5f * glm::abs(o.LossyScale()));
}

}  // namespace hedgerow
