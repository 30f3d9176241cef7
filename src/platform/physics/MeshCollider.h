#pragma once
#include "platform/physics/Collider.h"

namespace hedgerow {

// A collider shaped like a model. There are no meshes here, so it stands in for its mesh by the
// mesh's bounding box: `size` in the object's local space, turned and scaled like a BoxCollider.
// A class of its own so that code looking for a box collider does not find it.
class MeshCollider : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size) { Set(size_, size); }

  Shape MakeWorldShape() const override;

  static void Reflect(TypeBuilder<MeshCollider>& b) { b.Base<Collider>().Field("size", &MeshCollider::size_); }

 private:
  Vec3 size_{1.0f};
};

}  // namespace hedgerow
