#pragma once
#include "platform/physics/Collider.h"

namespace hedgerow {

// A collider shaped like a model. There are no meshes here, so it stands in for its mesh by the
// mesh's bounding box: `size` in the object's local space, turned and scaled like a BoxCollider.
// A class of its own so that code looking for a box collider does not find it.
class MeshCollider : public Collider {
 public:
  Vec3 size{1.0f};

  Shape MakeWorldShape() const override;
  ShapeInputs Inputs() const override { return {center, size}; }
  std::span<const std::byte> ShapeBytes() const override { return BytesUpTo(&size + 1); }

  static void Reflect(TypeBuilder<MeshCollider>& b) { b.Base<Collider>().Field("size", &MeshCollider::size); }
};

}  // namespace hedgerow
