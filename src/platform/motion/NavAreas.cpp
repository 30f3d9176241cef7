/*
 * Keeps one entry per added area and answers point queries by a linear scan that skips null
 * references and disabled areas.
 */
#include "platform/motion/NavAreas.h"

#include <algorithm>

namespace hedgerow {

void NavAreas::Add(NavArea& area) {
  for (auto& a : areas_)
    if (a == &area) return;
  areas_.emplace_back(&area);
}

void NavAreas::Remove(NavArea& area) {
  // Also sweeps out references that have gone null, so they do not pile up.
  areas_.erase(std::remove_if(areas_.begin(), areas_.end(), [&](const Ref<NavArea>& a) { return !a || a == &area; }),
               areas_.end());
}

bool NavAreas::Contains(const Vec3& point) const {
  for (auto& a : areas_)
    if (a && a->IsActiveAndEnabled() && a->Contains(point)) return true;
  return false;
}

std::vector<NavArea*> NavAreas::Areas() const {
  std::vector<NavArea*> out;
  for (auto& a : areas_)
    if (a && a->IsActiveAndEnabled()) out.push_back(a.Get());
  return out;
}

}  // namespace hedgerow
