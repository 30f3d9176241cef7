#pragma once

namespace hedgerow {

class Registry;

// Makes every component of the platform known to scene files. The engine calls it when it starts;
// the game registers its own folders on top.
void RegisterPlatformComponents(Registry& registry);

}  // namespace hedgerow
