/*
 * Opens the first stored number of level buttons and turns a chosen level into an enemy total and
 * a reward. FirstFrame unlocks the buttons and then goes through SelectLevel for level 0, so the
 * labels and the shared values in Constants start out the same way as after a press. SelectLevel
 * and LockedLevel are opposites on screen: one shows the objective and reward and hides the lock
 * picture, the other does the reverse and leaves Constants alone.
 */
#include "menus/LevelSelectionController.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "core/Constants.h"
#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hedgerow {

namespace {

void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void SetShown(const Ref<Text>& label, bool shown) {
  if (label) label->Object().SetActive(shown);
}

// Switches the object that holds the label, so whatever else sits under that parent appears and
// disappears with it. A label without a parent is left as it is.
void SetParentShown(const Ref<Text>& label, bool shown) {
  if (!label) return;
  if (GameObject* parent = label->Object().Parent()) parent->SetActive(shown);
}

}  // namespace

void LevelSelectionController::Reflect(TypeBuilder<LevelSelectionController>& b) {
  b.Field("objectives", &LevelSelectionController::objectives)
      .Field("totalRewardText", &LevelSelectionController::totalRewardText)
      .Field("levelNumberText", &LevelSelectionController::levelNumberText)
      .Field("objectiveText", &LevelSelectionController::objectiveText)
      .Field("objectiveTextHardCode", &LevelSelectionController::objectiveTextHardCode)
      .Field("level", &LevelSelectionController::level)
      .Field("levels", &LevelSelectionController::levels)
      .Field("lastlevelUnlock", &LevelSelectionController::lastlevelUnlock)
      .Field("loadingScreen", &LevelSelectionController::loadingScreen)
      .Field("LockedImage", &LevelSelectionController::LockedImage)
      .Field("specialObjectiveTextLevel1", &LevelSelectionController::specialObjectiveTextLevel1)
      .Field("specialObjectiveTextLevel11", &LevelSelectionController::specialObjectiveTextLevel11)
      .Op("SelectLevel", &LevelSelectionController::SelectLevel)
      .Op("LockedLevel", &LevelSelectionController::LockedLevel)
      .Op("textupdate", &LevelSelectionController::textupdate);
}

void LevelSelectionController::FirstFrame() {
  instance = this;
  SettingsStore& store = GetEngine().Store();
  // A store without the count gets 1, which leaves the first level playable on a new install.
  if (!SettingsKeys::LevelsUnlocked.Has(store)) SettingsKeys::LevelsUnlocked.Write(store, 1);
  const int stored = SettingsKeys::LevelsUnlocked.Read(store);
  // More unlocked levels than buttons is a count from elsewhere: unlock what there is.
  lastlevelUnlock = std::clamp(stored, 0, static_cast<int>(levels.size()));
  if (lastlevelUnlock != stored)
    GetEngine().GetLog().Warning("LevelSelectionController: \"LevelsUnlocked\" is " + std::to_string(stored) +
                                 " but there are " + std::to_string(levels.size()) + " level buttons");
  // The clamp above keeps n inside levels: a stored 40 with 15 buttons opens 15, and a negative
  // count opens none. An empty slot is skipped without ending the loop.
  for (int n = 0; n < lastlevelUnlock; ++n) {
    GameObject* button = levels[n].Get();
    if (!button) continue;
    if (Button* b = button->GetComponent<Button>()) b->interactable = true;
    if (GameObject* lock = button->FindChild(kLockChild)) lock->SetActive(false);
  }
  SetActive(loadingScreen, false);
  SetText(objectiveText, kStartObjective);
  SetText(level, Translate(kLevelKey));
  Constants::levelSelected = 0;
  SelectLevel(0);
  SetActive(LockedImage, false);
}

// Indexes start at 0 and the label at 1, so index 0 reads as number 1.
std::string LevelSelectionController::LevelNumber(int index) const {
  return kLevelNumberPrefix + std::to_string(index + 1);
}

std::string LevelSelectionController::Translate(const std::string& key) {
  return GetEngine().GetServices().Localization().Translate(key);
}

void LevelSelectionController::ShowObjective(bool shown) {
  SetParentShown(objectiveText, shown);
  SetParentShown(totalRewardText, shown);
}

void LevelSelectionController::SelectLevel(int levelIndex) {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayButtonSound();
  Constants::levelSelected = levelIndex;
  SetText(levelNumberText, LevelNumber(levelIndex));
  SetActive(LockedImage, false);
  ShowObjective(true);
  if (levelIndex >= 0 && levelIndex < static_cast<int>(kEnemiesPerLevel.size()))
    Constants::totalEnemies = kEnemiesPerLevel[levelIndex];
  // Level 0 has 14 enemies, so it shows 14 * 115 = 1610. For an index outside the table both
  // labels are worked out from the total that was already in Constants.
  SetText(totalRewardText, std::to_string(Constants::totalEnemies * kCoinsPerEnemy));
  SetText(objectiveText, std::to_string(Constants::totalEnemies));
  SetShown(objectiveTextHardCode, true);
}

// Only the display changes. Constants::levelSelected and the enemy total keep the last level
// chosen through SelectLevel, so looking at a locked level does not select it.
void LevelSelectionController::LockedLevel(int level1) {
  SetText(levelNumberText, LevelNumber(level1));
  SetText(level, Translate(kLevelKey));
  ShowObjective(false);
  SetActive(LockedImage, true);
  SetShown(objectiveTextHardCode, false);
}

}  // namespace hedgerow
