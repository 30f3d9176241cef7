#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

// The calls a path mover makes when it reaches one waypoint.
struct WaypointEvent {
  int waypoint = 0;
  std::vector<Binding> calls;

  static void Reflect(TypeBuilder<WaypointEvent>& b) {
    b.Field("waypoint", &WaypointEvent::waypoint).Field("calls", &WaypointEvent::calls);
  }
};

}  // namespace hedgerow
