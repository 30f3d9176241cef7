#pragma once
#include "platform/engine/Reflection.h"

namespace hedgerow {

// Makes the motion components known to scene files.
void RegisterMotionComponents(Registry& registry);

}  // namespace hedgerow
