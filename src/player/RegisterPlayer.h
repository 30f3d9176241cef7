#pragma once

namespace hedgerow {

class Registry;

// Makes the on-foot player's input mapping, control panel, weapon inventory, look, zoom slider and
// laser sight known to scene files by their class names.
void RegisterPlayerComponents(Registry& registry);

// Clears those components' class-wide values and the peer slots they fill (tests, a fresh run).
void ResetPlayerStatics();

}  // namespace hedgerow
