#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace hedgerow {

// A walkable rectangle on the ground: `size` (width along X, depth along Z) centred on this object's
// world position, axis-aligned whatever the object's rotation. Height plays no part. Counts for
// agents while it is active and enabled.
class NavArea : public Component {
 public:
  Vec2 size{10.0f, 10.0f};

  static void Reflect(TypeBuilder<NavArea>& b) { b.Field("size", &NavArea::size); }

  void Activated() override;
  void Deactivated() override;

  // Edges count as inside.
  bool Contains(const Vec3& point) const;
};

}  // namespace hedgerow
