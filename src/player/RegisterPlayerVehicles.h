#pragma once

namespace hedgerow {

class Registry;

// Makes vehicle switching, the parking zones, the brake lights and the guidance indicators known to
// scene files by their class names.
void RegisterPlayerVehicleComponents(Registry& registry);

// Clears their class-wide instance references (tests, a fresh run).
void ResetPlayerVehicleStatics();

}  // namespace hedgerow
