/*
 * Box arithmetic for overlap tests and for growing boxes; it assumes min is at most max on each
 * axis and does not check.
 */
#pragma once
#include <glm/common.hpp>

#include "platform/engine/Math.h"

namespace hedgerow {

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  // Boxes that merely touch count as intersecting.
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  Bounds Expanded(float by) const { return {min - Vec3(by), max + Vec3(by)}; }
  // A default box is the point at the origin, which stays inside the result.
  void Encapsulate(const Bounds& o) {
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
  }
};

}  // namespace hedgerow
