#pragma once
#include "platform/physics/Collider.h"

namespace hedgerow {

// A box of `size` in the object's local space, turned with the object and stretched by its scale.
class BoxCollider : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size) { Set(size_, size); }

  Shape MakeWorldShape() const override;

  static void Reflect(TypeBuilder<BoxCollider>& b) { b.Base<Collider>().Field("size", &BoxCollider::size_); }

 private:
  Vec3 size_{1.0f};
};

}  // namespace hedgerow
