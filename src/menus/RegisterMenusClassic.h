#pragma once

namespace hedgerow {

class Registry;

// Makes the classic menu screens (panels and dialogs, gun screen, level screen) known to scene
// files by their class names.
void RegisterClassicMenuComponents(Registry& registry);

}  // namespace hedgerow
