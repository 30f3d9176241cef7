/*
 * Joins the NavAreas list while active, and tests points against half of size to each side: width
 * 10 centred at x 0 covers -5 to 5.
 */
#include "platform/motion/NavArea.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/motion/NavAreas.h"

namespace hedgerow {

void NavArea::Activated() { GetEngine().System<NavAreas>().Add(*this); }

void NavArea::Deactivated() { GetEngine().System<NavAreas>().Remove(*this); }

bool NavArea::Contains(const Vec3& point) const {
  Vec3 c = Object().Position();
  return std::abs(point.x - c.x) <= size.x * 0.5f && std::abs(point.z - c.z) <= size.y * 0.5f;
}

}  // namespace hedgerow
