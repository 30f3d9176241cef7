#pragma once

namespace hedgerow {

class Registry;

// Makes the zombie cover mode, the free zombie mode and the free civilian mode known to scene
// files by their class names, and fills the shot rules' slots for zombies and civilians.
void RegisterModesComponents(Registry& registry);

// Clears the class-wide instance references of those components and puts the shot rules' slots
// back to the lookups of the live zombies, civilians and cover handler.
void ResetModesStatics();

}  // namespace hedgerow
