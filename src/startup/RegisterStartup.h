#pragma once

namespace hedgerow {

class Registry;

// Makes the start-up components (splashes, scene loader, ad-loading overlay, consent) known to
// scene files by their class names.
void RegisterStartupComponents(Registry& registry);

}  // namespace hedgerow
