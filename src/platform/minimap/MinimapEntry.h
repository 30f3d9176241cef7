#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace hedgerow {

// One marker as a minimap shows it, placed relative to the followed target.
struct MinimapEntry {
  Ref<GameObject> object;
  std::string icon;
  Color color;
  Vec2 offset{0.0f};      // x to the map's right, y to its top, in world units
  float distance = 0.0f;  // on the ground, from the map's centre
};

}  // namespace hedgerow
