/*
 * Hands the menu scene's component types to the registry it is given, each paired with the string
 * a scene file uses for it. Renaming a class here is harmless to scenes only while its string
 * stays unchanged.
 */
#include "menus/RegisterMenusMain.h"

#include "menus/LevelSelection_ViewPresenter.h"
#include "menus/MainMenu_ViewPresenter.h"
#include "menus/MenuManager.h"
#include "menus/ModeSelection.h"
#include "menus/TopPanel_ViewPresenter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterMainMenuComponents(Registry& registry) {
  registry.Register<MenuManager>("MenuManager");
  registry.Register<MainMenu_ViewPresenter>("MainMenu_ViewPresenter");
  registry.Register<TopPanel_ViewPresenter>("TopPanel_ViewPresenter");
  registry.Register<ModeSelection>("ModeSelection");
  registry.Register<LevelSelection_ViewPresenter>("LevelSelection_ViewPresenter");
}

}  // namespace hedgerow
