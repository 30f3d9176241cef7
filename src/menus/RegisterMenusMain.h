#pragma once

namespace hedgerow {

class Registry;

// Makes the menu scene's controller, main menu, top bar, chapter screen and level lists known to
// scene files by their class names.
void RegisterMainMenuComponents(Registry& registry);

}  // namespace hedgerow
