/*
 * Enters the two on-screen control types in the given registry, each under its own class name.
 */
#include "platform/input/RegisterInput.h"

#include "platform/engine/Reflection.h"
#include "platform/input/Joystick.h"
#include "platform/input/VirtualButton.h"

namespace hedgerow {

void RegisterInputComponents(Registry& registry) {
  registry.Register<Joystick>("Joystick");
  registry.Register<VirtualButton>("VirtualButton");
}

}  // namespace hedgerow
