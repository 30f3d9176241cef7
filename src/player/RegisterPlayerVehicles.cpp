/*
 * Registers the vehicle and guidance component types under their scene names, and empties the two
 * static references through which other components find the switching logic and the direction
 * arrow.
 */
#include "player/RegisterPlayerVehicles.h"

#include "platform/engine/Reflection.h"
#include "player/ControllerSwitchingLogic.h"
#include "player/Drive_CustomeBrakeLights.h"
#include "player/Gizmo.h"
#include "player/LookAt.h"
#include "player/RotatObject.h"
#include "player/SwitchControllerDetection.h"
#include "player/TargetDirectionIndicator.h"
#include "player/TargetRenderer.h"
#include "player/Waypoint.h"
#include "player/playerHealth.h"

namespace hedgerow {

void RegisterPlayerVehicleComponents(Registry& registry) {
  registry.Register<ControllerSwitchingLogic>("ControllerSwitchingLogic");
  registry.Register<SwitchControllerDetection>("SwitchControllerDetection");
  registry.Register<Drive_CustomeBrakeLights>("Drive_CustomeBrakeLights");
  registry.Register<TargetDirectionIndicator>("TargetDirectionIndicator");
  registry.Register<LookAt>("LookAt");
  registry.Register<TargetRenderer>("TargetRenderer");
  registry.Register<playerHealth>("playerHealth");
  registry.Register<RotatObject>("RotatObject");
  registry.Register<Waypoint>("Waypoint");
  registry.Register<Gizmo>("Gizmo");
}

void ResetPlayerVehicleStatics() {
  // After this, SwitchControllerDetection's trigger handlers find no switcher and leave the
  // buttons alone until the reference is filled again.
  ControllerSwitchingLogic::instance.Reset();
  // The next TargetDirectionIndicator to run its FirstFrame fills this again.
  TargetDirectionIndicator::instance.Reset();
}

}  // namespace hedgerow
