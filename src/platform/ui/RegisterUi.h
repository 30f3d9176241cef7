#pragma once

namespace hedgerow {

class Registry;

// Makes the interface widgets known to scene files by their class names.
void RegisterUiComponents(Registry& registry);

}  // namespace hedgerow
