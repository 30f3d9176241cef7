#pragma once

namespace hedgerow {

// Puts the class-wide values of the menu controller and the main menu back to their
// program-start values (their instance references and the free-coins reward slot). For tests,
// and for a fresh run inside one process.
void ResetMainMenuStatics();

}  // namespace hedgerow
