#pragma once

namespace hedgerow {

class Registry;

// Makes the level set-up, the soldiers and their spawner, the turret and the climbing trigger
// known to scene files by their class names.
void RegisterMissionLevelComponents(Registry& registry);

// Clears the class-wide instance references of those components (tests, a fresh run).
void ResetMissionLevelStatics();

}  // namespace hedgerow
