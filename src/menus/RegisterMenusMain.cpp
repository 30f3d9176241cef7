#include "menus/RegisterMenusMain.h"

#include "menus/LevelSelection_ViewPresenter.h"
#include "menus/MainMenu_ViewPresenter.h"
#include "menus/MenuManager.h"
#include "menus/ModeSelection.h"
#include "menus/TopPanel_ViewPresenter.h"
#include "mission/MissionHudPeers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterMainMenuComponents(Registry& registry) {
  registry.Register<MenuManager>("MenuManager");
  registry.Register<MainMenu_ViewPresenter>("MainMenu_ViewPresenter");
  registry.Register<TopPanel_ViewPresenter>("TopPanel_ViewPresenter");
  registry.Register<ModeSelection>("ModeSelection");
  registry.Register<LevelSelection_ViewPresenter>("LevelSelection_ViewPresenter");
  // The rewarded-video panel's free coins show on the menu's top bar and main menu at once.
  MissionHudPeers::RefreshCoinDisplay = [](Engine& engine) {
    if (auto* top = engine.FindObjectOfType<TopPanel_ViewPresenter>()) top->Update_Top_Panel();
    if (MainMenu_ViewPresenter* menu = MainMenu_ViewPresenter::instance.Get()) menu->ShowCoins();
  };
}

}  // namespace hedgerow
