#pragma once

namespace hedgerow {

// Puts the start-up folder's class-wide values back to their program-start values: the instance
// references, the player's health and Consent::firstRunOnly. For tests, and for a fresh run
// inside one process.
void ResetStartupStatics();

}  // namespace hedgerow
