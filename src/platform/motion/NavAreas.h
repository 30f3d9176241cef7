#pragma once
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/motion/NavArea.h"

namespace hedgerow {

// The walkable areas of the running scene, for the navigation agents.
class NavAreas : public EngineSystem {
 public:
  explicit NavAreas(Engine&) {}

  void Add(NavArea& area);
  void Remove(NavArea& area);
  // Whether the point lies on any live area.
  bool Contains(const Vec3& point) const;
  std::vector<NavArea*> Areas() const;

 private:
  std::vector<Ref<NavArea>> areas_;
};

}  // namespace hedgerow
