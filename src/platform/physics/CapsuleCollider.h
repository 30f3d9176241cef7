#pragma once
#include "platform/physics/Collider.h"

namespace hedgerow {

// A capsule along one local axis of the object (0: X, 1: Y, 2: Z). `height` is end to end, caps
// included, and never less than the diameter.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) { Set(radius_, radius); }
  float Height() const { return height_; }
  void SetHeight(float height) { Set(height_, height); }
  int Direction() const { return direction_; }
  void SetDirection(int direction) { Set(direction_, direction); }

  Shape MakeWorldShape() const override;

  static void Reflect(TypeBuilder<CapsuleCollider>& b) {
    b.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace hedgerow
