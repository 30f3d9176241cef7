#pragma once

namespace hedgerow {

class Registry;

// Makes every component of the game known to scene files: one call per game folder.
void RegisterGameComponents(Registry& registry);

// Puts every class-wide value of the game back to its program-start value (tests, a fresh run).
void ResetGameStatics();

}  // namespace hedgerow
