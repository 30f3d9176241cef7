#pragma once

namespace hedgerow {

class Registry;

// The first-person framework's components, by class name, for scene files.
void RegisterFpsComponents(Registry& registry);

}  // namespace hedgerow
