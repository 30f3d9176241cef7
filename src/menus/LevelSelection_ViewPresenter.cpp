/*
 * Shows one chapter's levels from its stored progress, lets a rewarded video open the next one,
 * and passes a chosen level on to the gun panel. Activated applies the locks first and then puts
 * the video marker on the level after the progress; the unlock raises the progress and repeats
 * both steps. A choice goes into Constants::levelSelected, which OnSelectPress reads for its
 * event, so the level has to be picked before that handler runs. Moving between panels uses
 * MenuManager's stack: this panel pushes itself when it closes forward, and going back pops the
 * one before it.
 */
#include "menus/LevelSelection_ViewPresenter.h"

#include <algorithm>

#include "core/AdsManager.h"
#include "core/Constants.h"
#include "core/CustomAnalytics.h"
#include "core/DataManager.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "menus/MenuAds.h"
#include "menus/MenuChapters.h"
#include "menus/MenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"

namespace hedgerow {

namespace {

// Null stands both for an index outside the list and for an empty slot, so callers need one test
// for either.
GameObject* Entry(const std::vector<Ref<GameObject>>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[index].Get();
}

constexpr int kSelectInterstitial = 3;
constexpr int kMenuBanner = 2;

}  // namespace

void LevelSelection_ViewPresenter::Reflect(TypeBuilder<LevelSelection_ViewPresenter>& b) {
  b.Field("watchVideo_Buttons", &LevelSelection_ViewPresenter::watchVideo_Buttons)
      .Field("img_levelsSprites", &LevelSelection_ViewPresenter::img_levelsSprites)
      .Field("btn_levelSelection", &LevelSelection_ViewPresenter::btn_levelSelection)
      .Field("Button_Locks", &LevelSelection_ViewPresenter::Button_Locks)
      .Field("economyPopup", &LevelSelection_ViewPresenter::economyPopup)
      .Field("chapterSelection", &LevelSelection_ViewPresenter::chapterSelection)
      .Op("Select_Level_Random", &LevelSelection_ViewPresenter::Select_Level_Random)
      .Op("OnSelectPress", &LevelSelection_ViewPresenter::OnSelectPress)
      .Op("UnlockLevelByWatchingVideo", &LevelSelection_ViewPresenter::UnlockLevelByWatchingVideo)
      .Op("Change_Levels", &LevelSelection_ViewPresenter::Change_Levels)
      .Op("On_Back_Pressed", &LevelSelection_ViewPresenter::On_Back_Pressed)
      .Op("Select_Level", &LevelSelection_ViewPresenter::Select_Level)
      .Op("Check_Level_Locking", &LevelSelection_ViewPresenter::Check_Level_Locking);
}

int LevelSelection_ViewPresenter::ChapterProgress() const {
  return SettingsKeys::LevelsUnlockedOfMode.Read(GetEngine().Store(), chapterSelection);
}

// An index without a button is ignored, which lets callers pass a progress larger than the list.
void LevelSelection_ViewPresenter::SetLevelUsable(int level, bool usable) {
  if (level < 0 || level >= static_cast<int>(btn_levelSelection.size())) return;
  Button* button = btn_levelSelection[level].Get();
  if (!button) return;
  button->interactable = usable;
  // A press-and-release trigger on the button must not outlive its lock.
  if (EventTrigger* trigger = button->GetComponent<EventTrigger>()) trigger->SetEnabled(usable);
}

void LevelSelection_ViewPresenter::SetMarker(int level, bool active) {
  if (GameObject* marker = Entry(watchVideo_Buttons, level)) marker->SetActive(active);
}

// Level 0 is never touched: the scene shows it unlocked.
void LevelSelection_ViewPresenter::Check_Level_Locking() {
  const int progress = ChapterProgress();
  Log& log = GetEngine().GetLog();
  log.Info("LevelSelection: progress key prefix " + std::string(SettingsKeys::LevelsUnlockedOfMode.prefix));
  log.Info("LevelSelection: chapter " + std::to_string(chapterSelection));
  log.Info("LevelSelection: levels unlocked " + std::to_string(progress));

  // With progress 3 and ten buttons, levels 1 to 3 lose marker and lock and become usable, and the
  // second loop disables 4 to 9. With progress 0 this loop does not run and every level from 1 up
  // is disabled.
  for (int level = 1; level <= progress; ++level) {
    SetMarker(level, false);
    SetLevelUsable(level, true);
    if (GameObject* lock = Entry(Button_Locks, level)) lock->SetActive(false);
  }
  // Locks and markers of the locked levels stay as the scene or an earlier unlock left them.
  for (int level = std::max(progress + 1, 1); level < static_cast<int>(btn_levelSelection.size()); ++level)
    SetLevelUsable(level, false);
}

void LevelSelection_ViewPresenter::Activated() {
  GetEngine().GetLog().Info("LevelSelection: level list of chapter " + std::to_string(chapterSelection) + " opened");
  Check_Level_Locking();

  if (DataManager* data = DataManager::Instance.Get()) {
    // The mode index is added to the overall level count before the comparison: in mode 2 a count
    // of 16 gives 18 and still opens the popup, 17 gives 19 and does not.
    if (data->LevelsUnlocked() + chapterSelection <= kEconomyPopupMaxLevels && economyPopup)
      economyPopup->SetActive(true);
  }

  for (auto& marker : watchVideo_Buttons)
    if (marker) marker->SetActive(false);
  // The marker belongs to the first locked level: progress 3 puts it on level 4. All markers are
  // cleared above because the scene may show several. Past the end of the list SetMarker does
  // nothing.
  SetMarker(ChapterProgress() + 1, true);

  CustomAnalytics::logDesignEvent("Level_Selection_Screen_Chapter_" +
                                  std::to_string(MenuChapters::ChapterNumber(chapterSelection)));
}

void LevelSelection_ViewPresenter::Select_Level_Random(int levelNo) {
  // Negative numbers take the random pick too. Level 9 can be chosen directly, though the draw
  // stops at 8.
  if (levelNo < 0 || levelNo > kLastChoosableLevel) levelNo = GetEngine().GetRandom().Range(0, kRandomLevelCount);
  Constants::levelSelected = levelNo;
  GetEngine().GetLog().Info("selected level no : " + std::to_string(levelNo));
}

void LevelSelection_ViewPresenter::OnSelectPress() {
  MenuAds::ShowInterstitial(kSelectInterstitial);
  if (RemoteValues::Instance().getRemoteValue("Selection").LongValue() == 1) {
    MenuAds::HideNative(MenuAds::kNativePlacement);
    // The manager is looked up when the overlay calls back, not captured now, so one that is gone
    // by then is skipped. The rest of this handler does not wait for that call.
    MenuAds::OpenAdLoadingOverlay([] {
      if (MenuManager* m = MenuManager::Instance.Get()) m->Ad_Loading_CallBack();
    });
  } else {
    MenuAds::ShowBanner(kMenuBanner);
  }

  // Mode 7 opens as chapter 4 but logs its choice as chapter 8, the name its events always had.
  const int chapter = chapterSelection == 7 ? 8 : MenuChapters::ChapterNumber(chapterSelection);
  const std::string level = std::to_string(Constants::levelSelected + 1);
  // Two event formats are in use. The third level of mode 7 is logged under
  // "Level_Selection_Screen_Chapter_8", that of mode 0 under "Chapter_1", both ending in
  // "Level_3_Selected". The spelling "Scren" is part of the event names; changing it would start
  // new events.
  if (chapterSelection == 7 || chapterSelection == 8 || chapterSelection == 9)
    CustomAnalytics::logDesignEvent("Level_Selection_Screen_Chapter_" + std::to_string(chapter) +
                                    "_Level_Selection_Scren_Level_" + level + "_Selected");
  else
    CustomAnalytics::logDesignEvent("Chapter_" + std::to_string(chapterSelection + 1) +
                                    "_Level_Selection_Scren_Level_" + level + "_Selected");

  MenuManager* menu = MenuManager::Instance.Get();
  if (menu && menu->GunSelectionPanel) menu->GunSelectionPanel->SetActive(true);
  // Pushed so that the back handler of a later panel can pop this list and show it again.
  if (menu) menu->PushMenu(&Object());
  Object().SetActive(false);
}

// Granted before the video plays; it does not wait for the video's end.
void LevelSelection_ViewPresenter::UnlockLevelByWatchingVideo() {
  AdService& ads = GetEngine().GetServices().Ads();
  // With no video ready this press only requests one; the player has to press again once it has
  // loaded.
  if (!ads.IsRewardedAvailable(AdsManager::kRewardedPlacement)) {
    ads.LoadRewarded(AdsManager::kRewardedPlacement);
    return;
  }
  const int progress = ChapterProgress();
  // Every level playable already: nothing to grant, so no video either.
  if (progress + 1 >= static_cast<int>(btn_levelSelection.size())) return;

  SetMarker(progress, false);
  // The chapter moves on by one, as a completed level moves it; the overall count follows the
  // same guarded rule as a completion.
  SettingsKeys::LevelsUnlockedOfMode.Write(GetEngine().Store(), chapterSelection, progress + 1);
  // The overall count in DataManager is separate from the chapter's own progress, so both have to
  // be moved.
  if (DataManager* data = DataManager::Instance.Get()) data->SetLevelsUnlocked(data->LevelsUnlocked() + 1);
  // Reads the progress back from the store, so it must come after the write. With progress 3 the
  // store now holds 4: level 4 becomes usable and loses its lock and marker, and the next line
  // marks level 5.
  Check_Level_Locking();
  SetMarker(ChapterProgress() + 1, true);

  ads.ShowRewarded(AdsManager::kRewardedPlacement);
  // Asks for the next video right away, so a further unlock need not start with a load.
  ads.LoadRewarded(AdsManager::kRewardedPlacement);
}

void LevelSelection_ViewPresenter::Change_Levels(bool nextButtonPressed) {
  const int pictures = static_cast<int>(img_levelsSprites.size());
  const int buttons = static_cast<int>(btn_levelSelection.size());
  // Stops at the shorter list. With ten pictures, true gives button 0 picture 9 and button 1
  // picture 8, and false gives each button the picture of its own index. Calling it twice with the
  // same value changes nothing more.
  for (int j = 0; j < std::min(pictures, buttons); ++j) {
    Button* button = btn_levelSelection[j].Get();
    Image* image = button ? button->GetComponent<Image>() : nullptr;
    if (image) image->sprite = img_levelsSprites[nextButtonPressed ? pictures - 1 - j : j];
  }
}

void LevelSelection_ViewPresenter::On_Back_Pressed() {
  MenuManager* menu = MenuManager::Instance.Get();
  // With nothing to return to, the panel stays open; closing it here would leave the player
  // without a menu.
  if (!menu || menu->menuStack.empty()) return;
  if (GameObject* previous = menu->PopMenu().Get()) previous->SetActive(true);
  Object().SetActive(false);
}

// Stores the number through DataManager and does not touch Constants::levelSelected, which
// Select_Level_Random sets. The log line shows the number held before the change.
void LevelSelection_ViewPresenter::Select_Level(int levelNo) {
  DataManager* data = DataManager::Instance.Get();
  if (!data) return;
  GetEngine().GetLog().Info("LevelSelection: stored level no " + std::to_string(data->CurrentLevelNo()));
  data->SetCurrentLevelNo(levelNo);
}

}  // namespace hedgerow
