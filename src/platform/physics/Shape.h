#pragma once
#include <optional>

#include "platform/engine/Math.h"
#include "platform/physics/Bounds.h"

namespace hedgerow {

// Where a ray enters a shape.
struct ShapeHit {
  float distance = 0.0f;
  Vec3 normal{0.0f};
};

// How far one shape sinks into another. `normal` is the unit direction that moves the first shape
// out of the second; `depth` is how far (negative: the gap, when a margin was allowed).
struct Penetration {
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float depth = 0.0f;
  Vec3 point{0.0f};  // roughly where they touch
};

// A collider's shape in world space. Spheres and capsules are both a segment swept by a radius (a
// sphere's segment has no length); boxes are oriented.
struct Shape {
  enum class Kind { Rounded, Box };
  Kind kind = Kind::Rounded;
  // Rounded
  Vec3 a{0.0f}, b{0.0f};
  float radius = 0.0f;
  // Box
  Vec3 center{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 half{0.0f};

  static Shape Sphere(const Vec3& center, float radius);
  static Shape Capsule(const Vec3& a, const Vec3& b, float radius);
  static Shape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);

  Bounds GetBounds() const;
  Shape Translated(const Vec3& by) const;
  // The point of the shape nearest to p; p itself when p is inside.
  Vec3 ClosestPoint(const Vec3& p) const;
  // Distance from p to the surface, negative inside.
  float SignedDistance(const Vec3& p) const;
  // Where a ray entering from outside first meets the surface. A ray that starts inside the shape
  // does not hit it, so a ray cast from inside a body passes out through its own collider.
  std::optional<ShapeHit> Raycast(const Vec3& origin, const Vec3& unitDirection, float maxDistance) const;
  bool OverlapsSphere(const Vec3& c, float r) const { return SignedDistance(c) <= r; }

  // The penetration of `s` into `other`, or nothing when they are apart by more than `margin`.
  static std::optional<Penetration> Penetrate(const Shape& s, const Shape& other, float margin = 0.0f);
};

}  // namespace hedgerow
