#pragma once
#include "platform/physics/Collider.h"

namespace hedgerow {

// A sphere; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) { Set(radius_, radius); }

  Shape MakeWorldShape() const override;

  static void Reflect(TypeBuilder<SphereCollider>& b) { b.Base<Collider>().Field("radius", &SphereCollider::radius_); }

 private:
  float radius_ = 0.5f;
};

}  // namespace hedgerow
