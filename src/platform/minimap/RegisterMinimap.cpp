/*
 * Registers both minimap component types under the names that scene files use for them.
 */
#include "platform/minimap/RegisterMinimap.h"

#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"

namespace hedgerow {

void RegisterMinimapComponents(Registry& registry) {
  registry.Register<Minimap>("Minimap");
  registry.Register<MinimapMarker>("MinimapMarker");
}

}  // namespace hedgerow
