#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// A route point: visible while a scene is being laid out, hidden in play. One scene.
class Waypoint : public Component {
 public:
  void FirstFrame() override;
};

}  // namespace hedgerow
