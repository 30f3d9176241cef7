#pragma once

namespace hedgerow {

class Registry;

// Makes the game's language components known to scene files.
void RegisterLanguageComponents(Registry& registry);

}  // namespace hedgerow
