#pragma once

namespace hedgerow {

class Registry;

// Makes the physics components known to scene files by their class names.
void RegisterPhysicsComponents(Registry& registry);

}  // namespace hedgerow
