/*
 * Drives the chapter screen: it opens chapters, shows how far each has got and starts the chosen
 * one. Each activation derives the open positions from stored progress and then sets the targets
 * of the progress bars, which Frame raises its running values toward. Choosing a mode opens its
 * level list where it has one, or loads a scene directly for the two free modes, and then hides
 * this screen. A rewarded video opens a position through the same stored flags that
 * CheckChapterLocks reads. Modes, screen positions and widget suffixes are numbered differently,
 * so an index of one kind must not be used as another.
 */
#include "menus/ModeSelection.h"

#include <algorithm>

#include "core/AdsManager.h"
#include "core/Constants.h"
#include "core/CustomAnalytics.h"
#include "core/DataManager.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "menus/MainMenu_ViewPresenter.h"
#include "menus/MenuAds.h"
#include "menus/MenuChapters.h"
#include "menus/MenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hedgerow {

namespace {

// A list that the scene filled short or left empty yields null, and the callers then skip their
// step.
GameObject* Entry(const std::vector<Ref<GameObject>>& list, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return nullptr;
  return list[position].Get();
}

// The cast drops the fraction, so 47.9 is shown as 47%.
std::string PercentLabel(float percent) { return std::to_string(static_cast<int>(percent)) + "%"; }

// Ad placements of the free-mode start.
constexpr int kFreeModeBigBanner = 4;
constexpr int kFreeModeInterstitial = 2;

}  // namespace

void ModeSelection::Reflect(TypeBuilder<ModeSelection>& b) {
  b.Field("watchVideo_PopUp", &ModeSelection::watchVideo_PopUp)
      .Field("watchvideoBTNS", &ModeSelection::watchvideoBTNS)
      .Field("allChapetrUnlocked_At_Start", &ModeSelection::allChapetrUnlocked_At_Start)
      .Field("lockedImages", &ModeSelection::lockedImages)
      .Field("btn_CH_2", &ModeSelection::btn_CH_2)
      .Field("btn_CH_3", &ModeSelection::btn_CH_3)
      .Field("btn_CH_4", &ModeSelection::btn_CH_4)
      .Field("btn_CH_5", &ModeSelection::btn_CH_5)
      .Field("btn_CH_6", &ModeSelection::btn_CH_6)
      .Field("btn_CH_7", &ModeSelection::btn_CH_7)
      .Field("btn_CH_8", &ModeSelection::btn_CH_8)
      .Field("chapter_1_FillImage", &ModeSelection::chapter_1_FillImage)
      .Field("chapter_2_FillImage", &ModeSelection::chapter_2_FillImage)
      .Field("chapter_3_FillImage", &ModeSelection::chapter_3_FillImage)
      .Field("chapter_6_FillImage", &ModeSelection::chapter_6_FillImage)
      .Field("chapter_7_FillImage", &ModeSelection::chapter_7_FillImage)
      .Field("chapter_8_FillImage", &ModeSelection::chapter_8_FillImage)
      .Field("chapter_1_Text", &ModeSelection::chapter_1_Text)
      .Field("chapter_2_Text", &ModeSelection::chapter_2_Text)
      .Field("chapter_3_Text", &ModeSelection::chapter_3_Text)
      .Field("chapter_6_Text", &ModeSelection::chapter_6_Text)
      .Field("chapter_7_Text", &ModeSelection::chapter_7_Text)
      .Field("chapter_8_Text", &ModeSelection::chapter_8_Text)
      .Op("SetModeSelectionIndex", &ModeSelection::SetModeSelectionIndex)
      .Op("OpenWatchVideoDialogue", &ModeSelection::OpenWatchVideoDialogue)
      .Op("UnlockLevel_By_WatchVideo", &ModeSelection::UnlockLevel_By_WatchVideo)
      .Op("CheckChapterLocks", &ModeSelection::CheckChapterLocks)
      .Op("On_Back_Pressed", &ModeSelection::On_Back_Pressed);
}

const std::array<ModeSelection::Bar, 6>& ModeSelection::Bars() {
  using M = ModeSelection;
  // Each row ties a mode to its widgets, targets and running values through member pointers, so
  // computing and animating share one table. Suffixes part from modes after the third row: mode 7
  // drives the chapter_6 members.
  static const std::array<Bar, 6> bars{{
      {0, &M::chapter_1_FillImage, &M::chapter_1_Text, &M::perc1, &M::temp_Perc_1, &M::fillAmount1,
       &M::temp_Fill_Amount_1},
      {1, &M::chapter_2_FillImage, &M::chapter_2_Text, &M::perc2, &M::temp_Perc_2, &M::fillAmount2,
       &M::temp_Fill_Amount_2},
      {2, &M::chapter_3_FillImage, &M::chapter_3_Text, &M::perc3, &M::temp_Perc_3, &M::fillAmount3,
       &M::temp_Fill_Amount_3},
      {7, &M::chapter_6_FillImage, &M::chapter_6_Text, &M::perc6, &M::temp_Perc_6, &M::fillAmount6,
       &M::temp_Fill_Amount_6},
      {8, &M::chapter_7_FillImage, &M::chapter_7_Text, &M::perc7, &M::temp_Perc_7, &M::fillAmount7,
       &M::temp_Fill_Amount_7},
      {9, &M::chapter_8_FillImage, &M::chapter_8_Text, &M::perc8, &M::temp_Perc_8, &M::fillAmount8,
       &M::temp_Fill_Amount_8},
  }};
  return bars;
}

// Runs at each activation, not once per scene, so progress made since the last showing is picked
// up.
void ModeSelection::Activated() {
  CheckChapterLocks();
  ComputeProgressBars();
}

void ModeSelection::FirstFrame() { CustomAnalytics::logDesignEvent("Chapter_Selection_Enabled"); }

// The key is the prefix followed by the mode number; a mode with no stored entry reads as 0.
int ModeSelection::Progress(const std::string& prefix, int mode) const {
  return GetEngine().Store().GetInt(prefix + std::to_string(mode), 0);
}

// Position 0 has no button here, and the names run one ahead: position 4 is btn_CH_5.
Button* ModeSelection::ButtonAt(int position) const {
  switch (position) {
    case 1:
      return btn_CH_2.Get();
    case 2:
      return btn_CH_3.Get();
    case 3:
      return btn_CH_4.Get();
    case 4:
      return btn_CH_5.Get();
    case 5:
      return btn_CH_6.Get();
    case 6:
      return btn_CH_7.Get();
    case 7:
      return btn_CH_8.Get();
    default:
      return nullptr;
  }
}

void ModeSelection::SetButtonUsable(int position) {
  if (Button* button = ButtonAt(position)) button->interactable = true;
}

void ModeSelection::HideLockImage(int position) {
  if (GameObject* image = Entry(lockedImages, position)) image->SetActive(false);
}

void ModeSelection::HideWatchVideoButton(int position) {
  if (GameObject* button = Entry(watchvideoBTNS, position)) button->SetActive(false);
}

// Repeating this changes nothing further, which lets several rules and the stored flags open the
// same position.
void ModeSelection::OpenPosition(int position) {
  SetButtonUsable(position);
  HideLockImage(position);
  HideWatchVideoButton(position);
}

// The rules only ever open, and run in this order: "TotalChaptersUnlocked" ends as the value of
// the last of the first four rules that applied.
void ModeSelection::CheckChapterLocks() {
  SettingsStore& store = GetEngine().Store();
  const std::string& prefix = Constants::lastLevelUnlock;
  auto reached = [&](int mode) { return Progress(prefix, mode) >= kProgressToOpen; };
  auto& total = SettingsKeys::TotalChaptersUnlocked;

  // With only modes 0 and 1 reached, the count is written as 2 and then 3, and the buttons of
  // positions 1, 2 and 3 become usable.
  if (reached(0)) {
    total.Write(store, 2);
    OpenPosition(1);
  }
  if (reached(1)) {
    total.Write(store, 3);
    SetButtonUsable(2);
    SetButtonUsable(3);
    HideLockImage(2);
    HideWatchVideoButton(2);
    HideLockImage(3);  // its watch-video button stays
  }
  if (reached(2)) {
    total.Write(store, 4);
    SetButtonUsable(4);
    HideLockImage(3);
    HideWatchVideoButton(3);
    HideLockImage(4);
    HideWatchVideoButton(4);
    // The flag lets the last loop open position 5 as well, independently of the count.
    SettingsKeys::Chapter.Write(store, 5, 1);
    OpenPosition(5);
  }
  if (reached(3)) {
    total.Write(store, 6);
    OpenPosition(4);
  }
  // The rules for modes 8 and 7 leave the count alone and store flags only, for positions 7 and 6.
  if (reached(8)) {
    SettingsKeys::Chapter.Write(store, 7, 1);
    OpenPosition(7);
  }
  if (reached(7)) {
    SettingsKeys::Chapter.Write(store, 6, 1);
    OpenPosition(6);
  }

  // When no rule has ever written a count it becomes 1, which stands for position 0 alone.
  if (total.Read(store) == 0) total.Write(store, 1);
  const int unlocked = total.Read(store);

  // This switch changes widgets only: it stores no count or flag and does not touch the
  // watch-video buttons.
  if (allChapetrUnlocked_At_Start) {
    for (auto& image : lockedImages) SetActive(image, false);
    for (int position = 1; position < kPositions; ++position) SetButtonUsable(position);
  } else {
    // The count removes lock images but enables no button; a count of 3 clears positions 0, 1 and
    // 2.
    for (int position = 0; position < unlocked; ++position) HideLockImage(position);
  }

  // The flags also cover positions opened by a rewarded video, which no progress rule would open.
  for (int position = 1; position < kPositions; ++position)
    if (SettingsKeys::Chapter.Read(store, position) == 1) OpenPosition(position);
}

float ModeSelection::ProgressFill(int completedLevels) {
  float fill = static_cast<float>(completedLevels - 1) / kLevelsForFullBar;
  // Progress equal to kLevelsForFullBar would otherwise stop one step short of a full bar, because
  // 1 is subtracted first. Higher results are capped at 1.
  if (fill * 100.0f > 100.0f || completedLevels == static_cast<int>(kLevelsForFullBar)) fill = 1.0f;
  // Progress of 0 gives a negative quotient and is raised to 0, so 0 and 1 both show an empty bar.
  if (fill < 0.0f) fill = 0.0f;
  return fill;
}

void ModeSelection::ComputeProgressBars() {
  // Without a DataManager the constant prefix is used, so the bars can still be computed.
  const std::string prefix =
      DataManager::Instance ? DataManager::Instance->_levelsUnlockedPrefKey : Constants::lastLevelUnlock;
  for (const Bar& bar : Bars()) {
    const float fill = ProgressFill(Progress(prefix, bar.mode));
    const float percent = fill * 100.0f;
    // Both values are targets for Frame. The widgets receive them at once too, and Frame writes to
    // a widget again only while its running value is below the target.
    this->*bar.fillAmount = fill;
    this->*bar.perc = percent;
    if (Text* label = (this->*bar.text).Get()) label->text = PercentLabel(percent);
    if (Image* image = (this->*bar.image).Get()) image->SetFillAmount(fill);
  }
}

// The label gains at most 1 point per frame, so going from 0 to 40 takes 40 frames, while the bar
// grows by the frame's time. The minimum stops both at their targets, and a target below the
// running value is ignored, so nothing runs backwards.
void ModeSelection::Frame() {
  const float frameTime = static_cast<float>(GetTime().deltaTime);
  for (const Bar& bar : Bars()) {
    float& shownPercent = this->*bar.tempPerc;
    const float targetPercent = this->*bar.perc;
    if (targetPercent > shownPercent && targetPercent > 0) {
      shownPercent = std::min(targetPercent, shownPercent + 1.0f);
      if (Text* label = (this->*bar.text).Get()) label->text = PercentLabel(shownPercent);
    }
    float& shownFill = this->*bar.tempFillAmount;
    const float targetFill = this->*bar.fillAmount;
    if (targetFill > shownFill && targetFill > 0) {
      shownFill = std::min(targetFill, shownFill + frameTime);
      if (Image* image = (this->*bar.image).Get()) image->SetFillAmount(shownFill);
    }
  }
}

void ModeSelection::SetModeSelectionIndex(int index) {
  Constants::modeSelection_Index = index;
  MenuManager* menu = MenuManager::Instance.Get();
  if (menu) SetActive(menu->LevelSelectionPanelOfMode(index), true);
  SettingsKeys::ChapterSelected.Write(GetEngine().Store(), index);
  // This screen puts itself on the stack before it is hidden below, so that back navigation can
  // find it.
  if (menu) menu->PushMenu(&Object());

  // An index outside 0 to 9 is in neither group: it is still stored and this screen still hides,
  // but no event, ad or scene load follows.
  const bool chapter = (index >= 0 && index <= 4) || (index >= 7 && index <= 9);
  const bool freeMode = index == 5 || index == 6;
  if (chapter) {
    CustomAnalytics::logDesignEvent("Chapter_" + std::to_string(MenuChapters::ChapterNumber(index)) +
                                    "_Button_Clicked");
    // The overlay is used only when this remote value is 1. The native ad is hidden first, and the
    // closing action asks for it again together with the banner.
    if (RemoteValues::Instance().getRemoteValue("Selection").LongValue() == 1) {
      MenuAds::HideNative(MenuAds::kNativePlacement);
      // The action may run long after this call, so it captures nothing and looks the controller
      // up again.
      MenuAds::OpenAdLoadingOverlay([] {
        if (MenuManager* m = MenuManager::Instance.Get()) m->Ad_Loading_CallBack();
      });
    }
  } else if (freeMode) {
    CustomAnalytics::logDesignEvent(index == 5 ? "Chapter_Free_Zombie_Mode_Clicked"
                                               : "Chapter_Free_Civillian_Mode_Clicked");
    if (menu) SetActive(menu->loadingScreen, true);
    MenuAds::ShowNative(menu ? menu->nativeAD_MainMenu_GB.Get() : nullptr, MenuAds::kNativePlacement);
    MenuAds::ShowBigBanner(kFreeModeBigBanner);
    MenuAds::ShowInterstitial(kFreeModeInterstitial);
    CustomAnalytics::logDesignEvent("Loading_Enabled_Before_Chapter2");
    // The controller's LoadScene checks that the scene exists and can take the loading screen down
    // again; the engine is called directly only when there is no controller.
    if (menu) {
      menu->LoadScene("Chapter2");
    } else {
      GetEngine().LoadSceneAsync("Chapter2");
    }
  }

  Object().SetActive(false);
}

void ModeSelection::OpenWatchVideoDialogue(int index) {
  // Kept in a member because the unlock takes no argument and is also registered as an operation
  // of its own. The value is a screen position, not a mode.
  watchVideoIndex = index;
  UnlockLevel_By_WatchVideo();
}

// Granted before the video plays; it does not wait for the video's end.
void ModeSelection::UnlockLevel_By_WatchVideo() {
  AdService& ads = GetEngine().GetServices().Ads();
  // With no video ready, one is requested and nothing is granted, so the player has to ask again.
  if (!ads.IsRewardedAvailable(AdsManager::kRewardedPlacement)) {
    ads.LoadRewarded(AdsManager::kRewardedPlacement);
    return;
  }
  const int position = watchVideoIndex;
  SetActive(watchVideo_PopUp, false);
  HideWatchVideoButton(position);
  SettingsKeys::Chapter.Write(GetEngine().Store(), position, 1);
  HideLockImage(position);
  ads.ShowRewarded(AdsManager::kRewardedPlacement);
  // Comes after the flag is written, since its last loop turns that flag into a usable button; the
  // steps above only hid widgets.
  CheckChapterLocks();
}

// Goes straight to the main menu and leaves the panel stack as it is. Without a controller this
// screen is only hidden.
void ModeSelection::On_Back_Pressed() {
  if (MenuManager* menu = MenuManager::Instance.Get())
    if (menu->MainMenuPanel) menu->MainMenuPanel->Object().SetActive(true);
  Object().SetActive(false);
}

}  // namespace hedgerow
