#pragma once

namespace hedgerow {

class Registry;

// Makes core's components known to scene files by their class names.
void RegisterCoreComponents(Registry& registry);

}  // namespace hedgerow
