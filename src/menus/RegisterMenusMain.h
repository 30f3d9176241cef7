#pragma once

namespace hedgerow {

class Registry;

// Makes the menu scene's controller, main menu, top bar, chapter screen and level lists known to
// scene files by their class names, and fills the mission's RefreshCoinDisplay peer slot with the
// refresh of the top bar's and the main menu's coin labels.
void RegisterMainMenuComponents(Registry& registry);

}  // namespace hedgerow
