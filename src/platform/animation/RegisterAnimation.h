/*
 * Declares the call that adds the animation components to a registry.
 */
#pragma once
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterAnimationComponents(Registry& registry);

}  // namespace hedgerow
