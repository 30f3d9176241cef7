#pragma once
#include "platform/physics/Collider.h"

namespace hedgerow {

// A capsule along one local axis of the object (0: X, 1: Y, 2: Z). `height` is end to end, caps
// included, and never less than the diameter.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  Shape MakeWorldShape() const override;
  ShapeInputs Inputs() const override { return {center, Vec3(0.0f), radius, height, direction}; }
  std::span<const std::byte> ShapeBytes() const override { return BytesUpTo(&direction + 1); }

  static void Reflect(TypeBuilder<CapsuleCollider>& b) {
    b.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }
};

}  // namespace hedgerow
