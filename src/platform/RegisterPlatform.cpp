/*
 * Passes one registry through the registration functions of the platform's folders, one after
 * another, and registers nothing directly itself.
 */
#include "platform/RegisterPlatform.h"

#include "platform/animation/RegisterAnimation.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/fps/RegisterFps.h"
#include "platform/input/RegisterInput.h"
#include "platform/minimap/RegisterMinimap.h"
#include "platform/motion/RegisterMotion.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/services/RegisterServices.h"
#include "platform/ui/RegisterUi.h"
#include "platform/vehicles/RegisterVehicles.h"

namespace hedgerow {

// A new platform folder needs its own include above and its own call here, because nothing in this
// function discovers component types. The registry is only borrowed by reference.
void RegisterPlatformComponents(Registry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterUiComponents(registry);
  RegisterInputComponents(registry);
  RegisterMotionComponents(registry);
  RegisterMinimapComponents(registry);
  RegisterAudioComponents(registry);
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterServicesComponents(registry);
  RegisterFpsComponents(registry);
  RegisterVehiclesComponents(registry);
}

}  // namespace hedgerow
