/*
 * Copies the player's level, coins and energy from DataManager into the bar's widgets, and steps
 * back through the menu panels. Update_Top_Panel rereads every value, so callers change the data
 * first and refresh afterwards, as Consume_Energy does. OnClick_Back works on MenuManager's stack
 * of earlier panels, while muting goes straight to the audio system's master volume.
 */
#include "menus/TopPanel_ViewPresenter.h"

#include <cmath>
#include <string>

#include "core/Constants.h"
#include "core/DataManager.h"
#include "menus/MainMenu_ViewPresenter.h"
#include "menus/MenuManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace hedgerow {

void TopPanel_ViewPresenter::Reflect(TypeBuilder<TopPanel_ViewPresenter>& b) {
  b.Field("levelText", &TopPanel_ViewPresenter::levelText)
      .Field("coinsText", &TopPanel_ViewPresenter::coinsText)
      .Field("energyFillImage", &TopPanel_ViewPresenter::energyFillImage)
      .Field("energyObject", &TopPanel_ViewPresenter::energyObject)
      .Field("backButton", &TopPanel_ViewPresenter::backButton)
      .Field("rankBars", &TopPanel_ViewPresenter::rankBars)
      .Field("NativeAdObject", &TopPanel_ViewPresenter::NativeAdObject)
      .Field("muteToggle", &TopPanel_ViewPresenter::muteToggle)
      .Op("Update_Top_Panel", &TopPanel_ViewPresenter::Update_Top_Panel)
      .Op("OnClick_Back", &TopPanel_ViewPresenter::OnClick_Back)
      .Op("Consume_Energy", &TopPanel_ViewPresenter::Consume_Energy)
      .Op("Mute", &TopPanel_ViewPresenter::Mute);
}

void TopPanel_ViewPresenter::FirstFrame() {
  // Kept for OnClick_Back, which asks the singleton again if this reference is empty.
  menuManager = MenuManager::Instance;
  // A menu entered again after muting would otherwise show "on" over a silent game.
  if (muteToggle) muteToggle->SetIsOnWithoutNotify(GetEngine().System<Audio>().MasterVolume() > 0.0f);
  Update_Top_Panel();
}

void TopPanel_ViewPresenter::Update_Top_Panel() {
  DataManager* data = DataManager::Instance.Get();
  if (!data) return;
  // The fraction is dropped: a level of 3.7 shows "3" and lights rankBars 0, 1 and 2, since a bar
  // is on when its index is below the level.
  const int level = static_cast<int>(std::floor(data->PlayerLevel()));
  if (levelText) levelText->text = std::to_string(level);
  if (coinsText) coinsText->text = std::to_string(data->Coins());
  for (size_t i = 0; i < rankBars.size(); ++i) SetActive(rankBars[i], static_cast<int>(i) < level);
  // The cast keeps the division fractional: energy 3 of 6 fills 0.5, where a whole-number division
  // would give 0.
  if (energyFillImage) energyFillImage->SetFillAmount(static_cast<float>(data->Energy()) / kMaxEnergy);
}

void TopPanel_ViewPresenter::Consume_Energy() {
  SetActive(energyObject, true);
  if (DataManager* data = DataManager::Instance.Get()) data->SetEnergy(data->Energy() - 1);
  Update_Top_Panel();
}

// The parameter hides the field of the same name, so the toggle passed in decides. On means full
// volume, off means silence.
void TopPanel_ViewPresenter::Mute(Toggle* muteToggle) {
  if (!muteToggle) return;
  GetEngine().System<Audio>().SetMasterVolume(muteToggle->IsOn() ? 1.0f : 0.0f);
}

void TopPanel_ViewPresenter::OnClick_Back() {
  MenuManager* menu = menuManager ? menuManager.Get() : MenuManager::Instance.Get();
  // Back from the gun screen that a mission's "Next" opened: the menu starts over.
  if (Constants::nextButtonPressed) {
    if (menu) {
      menu->LoadScene(MenuManager::kMenuScene);
    } else {
      GetEngine().LoadSceneAsync(MenuManager::kMenuScene);
    }
    Constants::nextButtonPressed = false;
  }
  // With nothing to go back to, return before any panel is hidden, or the screen would be left
  // empty.
  if (!menu || menu->menuStack.empty()) return;

  // Every panel is hidden first and the popped one shown last, because the popped panel may be one
  // of those just hidden.
  if (menu->MainMenuPanel) menu->MainMenuPanel->Object().SetActive(false);
  SetActive(menu->GunSelectionPanel, false);
  SetActive(menu->modeSelection, false);
  SetActive(menu->_modeSelection, false);
  for (const Ref<GameObject>& panel : menu->LevelSelectionPanels()) SetActive(panel, false);

  SetActive(menu->PopMenu(), true);
}

}  // namespace hedgerow
