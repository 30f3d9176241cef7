#pragma once

namespace hedgerow {

// Puts the classic menu screens' class-wide references back to empty (a fresh run, and tests).
void ResetClassicMenuStatics();

}  // namespace hedgerow
