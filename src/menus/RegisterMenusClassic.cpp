/*
 * Ties three menu component types to the strings scene files name them by; a string must stay as
 * the scenes spell it.
 */
#include "menus/RegisterMenusClassic.h"

#include "menus/BeforeGameUIHandler.h"
#include "menus/GunsSelection.h"
#include "menus/LevelSelectionController.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterClassicMenuComponents(Registry& registry) {
  registry.Register<BeforeGameUIHandler>("BeforeGameUIHandler");
  registry.Register<GunsSelection>("GunsSelection");
  registry.Register<LevelSelectionController>("LevelSelectionController");
}

}  // namespace hedgerow
