#pragma once

namespace hedgerow {

class Registry;

// The vehicle controllers' components, by class name, for scene files.
void RegisterVehiclesComponents(Registry& registry);

}  // namespace hedgerow
