#pragma once
#include "platform/physics/Collider.h"

namespace hedgerow {

// A box of `size` in the object's local space, turned with the object and stretched by its scale.
class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};

  Shape MakeWorldShape() const override;
  ShapeInputs Inputs() const override { return {center, size}; }
  std::span<const std::byte> ShapeBytes() const override { return BytesUpTo(&size + 1); }

  static void Reflect(TypeBuilder<BoxCollider>& b) { b.Base<Collider>().Field("size", &BoxCollider::size); }
};

}  // namespace hedgerow
