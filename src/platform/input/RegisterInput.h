#pragma once

namespace hedgerow {

class Registry;

// Makes the on-screen input controls known to scene files by their class names.
void RegisterInputComponents(Registry& registry);

}  // namespace hedgerow
