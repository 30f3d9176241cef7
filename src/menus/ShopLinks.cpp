/*
 * Finds each peer afresh on every call through the menu and sound singletons, and keeps no pointer
 * between calls. Each lookup is tested before the next step uses it, so a missing link ends the
 * call with nothing changed.
 */
#include "menus/ShopLinks.h"

#include "audio/SoundManager.h"
#include "menus/GunSelection_ViewPresenter.h"
#include "menus/MenuManager.h"
#include "menus/TopPanel_ViewPresenter.h"

namespace hedgerow {

void ShopLinks::RefreshTopBar() {
  MenuManager* menu = MenuManager::Instance.Get();
  if (menu && menu->TopPanel) menu->TopPanel->Update_Top_Panel();
}

void ShopLinks::ShowNotEnoughCoins() {
  MenuManager* menu = MenuManager::Instance.Get();
  GameObject* screen = menu ? menu->GunSelectionPanel.Get() : nullptr;
  auto* guns = screen ? screen->GetComponent<GunSelection_ViewPresenter>() : nullptr;
  if (guns && guns->notEnoughCoinsPanel) guns->notEnoughCoinsPanel->SetActive(true);
}

void ShopLinks::PlayMaxedOut() {
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->Play_MaxedOutClip();
}

}  // namespace hedgerow
