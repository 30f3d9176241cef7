#pragma once
#include "platform/engine/Reflection.h"

namespace hedgerow {

// Makes the minimap components known to scene files.
void RegisterMinimapComponents(Registry& registry);

}  // namespace hedgerow
