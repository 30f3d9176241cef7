/*
 * Hides the object's renderer, if it has one, on the first frame.
 */
#include "player/Waypoint.h"

#include "platform/render/Renderer.h"

namespace hedgerow {

void Waypoint::FirstFrame() {
  if (auto* renderer = GetComponent<Renderer>()) renderer->Hide();
}

}  // namespace hedgerow
