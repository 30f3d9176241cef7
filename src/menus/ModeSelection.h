#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class Button;
class Image;
class Text;

// The chapter screen: which chapters are open, the rewarded unlock of a locked one, the animated
// progress bars of the six chapters with level lists, and the choice of a chapter or free mode.
// Lives one scene; the shown bar values last as long as the screen object.
class ModeSelection : public Component {
 public:
  static constexpr int kPositions = 8;            // chapter positions 0 to 7
  static constexpr int kProgressToOpen = 5;       // levels of a chapter that open the next ones
  static constexpr float kLevelsForFullBar = 21;  // completed levels that fill a bar

  Ref<GameObject> watchVideo_PopUp;
  std::vector<Ref<GameObject>> watchvideoBTNS;  // by position
  bool allChapetrUnlocked_At_Start = false;
  std::vector<Ref<GameObject>> lockedImages;  // by position
  // Positions 1 to 7; position 0 is always open and has no button.
  Ref<Button> btn_CH_2, btn_CH_3, btn_CH_4, btn_CH_5, btn_CH_6, btn_CH_7, btn_CH_8;
  // Progress bars and labels of modes 0, 1, 2, 7, 8 and 9.
  Ref<Image> chapter_1_FillImage, chapter_2_FillImage, chapter_3_FillImage, chapter_6_FillImage, chapter_7_FillImage,
      chapter_8_FillImage;
  Ref<Text> chapter_1_Text, chapter_2_Text, chapter_3_Text, chapter_6_Text, chapter_7_Text, chapter_8_Text;

  void Activated() override;
  void FirstFrame() override;
  void Frame() override;

  void SetModeSelectionIndex(int index);
  void OpenWatchVideoDialogue(int index);
  void UnlockLevel_By_WatchVideo();
  void CheckChapterLocks();
  void On_Back_Pressed();

  // The button of a position (1 to 7); empty for position 0 and outside.
  Button* ButtonAt(int position) const;
  // A bar's fill for a chapter's completed levels: (completed - 1) / 21, kept within 0..1.
  static float ProgressFill(int completedLevels);

  static void Reflect(TypeBuilder<ModeSelection>& b);

 private:
  struct Bar {
    int mode;
    Ref<Image> ModeSelection::*image;
    Ref<Text> ModeSelection::*text;
    float ModeSelection::*perc;
    float ModeSelection::*tempPerc;
    float ModeSelection::*fillAmount;
    float ModeSelection::*tempFillAmount;
  };
  static const std::array<Bar, 6>& Bars();

  int Progress(const std::string& prefix, int mode) const;
  void ComputeProgressBars();
  void SetButtonUsable(int position);
  void HideLockImage(int position);
  void HideWatchVideoButton(int position);
  void OpenPosition(int position);

  // Target and shown values of each bar; the shown ones are never reset, so the count-up plays
  // only from what was last shown.
  float perc1 = 0, perc2 = 0, perc3 = 0, perc6 = 0, perc7 = 0, perc8 = 0;
  float temp_Perc_1 = 0, temp_Perc_2 = 0, temp_Perc_3 = 0, temp_Perc_6 = 0, temp_Perc_7 = 0, temp_Perc_8 = 0;
  float fillAmount1 = 0, fillAmount2 = 0, fillAmount3 = 0, fillAmount6 = 0, fillAmount7 = 0, fillAmount8 = 0;
  float temp_Fill_Amount_1 = 0, temp_Fill_Amount_2 = 0, temp_Fill_Amount_3 = 0, temp_Fill_Amount_6 = 0,
        temp_Fill_Amount_7 = 0, temp_Fill_Amount_8 = 0;
  int watchVideoIndex = 0;
};

}  // namespace hedgerow
