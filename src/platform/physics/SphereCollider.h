#pragma once
#include "platform/physics/Collider.h"

namespace hedgerow {

// A sphere; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  Shape MakeWorldShape() const override;
  ShapeInputs Inputs() const override { return {center, Vec3(0.0f), radius}; }
  std::span<const std::byte> ShapeBytes() const override { return BytesUpTo(&radius + 1); }

  static void Reflect(TypeBuilder<SphereCollider>& b) { b.Base<Collider>().Field("radius", &SphereCollider::radius); }
};

}  // namespace hedgerow
