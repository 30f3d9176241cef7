#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class Button;

// The level list of one chapter: which levels are playable, the rewarded unlock of the first
// locked one, and the choice of a level before the gun screen. Lives one scene and keeps no
// state of its own: everything it shows comes from the store when it opens.
class LevelSelection_ViewPresenter : public Component {
 public:
  static constexpr int kLastChoosableLevel = 9;  // a button passing more picks a random level
  static constexpr int kRandomLevelCount = 9;    // the random pick is one of levels 0 to 8
  static constexpr int kEconomyPopupMaxLevels = 18;

  std::vector<Ref<GameObject>> watchVideo_Buttons;  // by level index
  std::vector<std::string> img_levelsSprites;
  std::vector<Ref<Button>> btn_levelSelection;  // by level index
  std::vector<Ref<GameObject>> Button_Locks;    // by level index
  Ref<GameObject> economyPopup;
  int chapterSelection = 0;  // mode index of this list's chapter: 0, 1, 2, 7, 8 or 9

  void Activated() override;

  void Select_Level_Random(int levelNo);
  void OnSelectPress();
  void UnlockLevelByWatchingVideo();
  void Change_Levels(bool nextButtonPressed);
  void On_Back_Pressed();
  void Select_Level(int levelNo);
  void Check_Level_Locking();

  // The chapter's progress: levels 0 to this one are playable.
  int ChapterProgress() const;

  static void Reflect(TypeBuilder<LevelSelection_ViewPresenter>& b);

 private:
  void SetLevelUsable(int level, bool usable);
  void SetMarker(int level, bool active);
};

}  // namespace hedgerow
