/*
 * Registers the motion types that scenes place, by name; NavAreas is not among them, being an
 * EngineSystem rather than a component.
 */
#include "platform/motion/RegisterMotion.h"

#include "platform/motion/NavAgent.h"
#include "platform/motion/NavArea.h"
#include "platform/motion/PathMover.h"
#include "platform/motion/WaypointPath.h"

namespace hedgerow {

void RegisterMotionComponents(Registry& registry) {
  registry.Register<WaypointPath>("WaypointPath");
  registry.Register<PathMover>("PathMover");
  registry.Register<NavArea>("NavArea");
  registry.Register<NavAgent>("NavAgent");
}

}  // namespace hedgerow
