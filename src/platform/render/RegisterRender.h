/*
 * Declares the one call that registers the render components.
 */
#pragma once
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterRenderComponents(Registry& registry);

}  // namespace hedgerow
