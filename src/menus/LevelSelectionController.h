#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class Text;

// The classic level screen: the first "LevelsUnlocked" level buttons are usable, and choosing a
// level sets the enemy total of the mission from a fixed table and shows the reward for killing
// them all. Fields live one scene; the choice goes on in Constants.
class LevelSelectionController : public Component {
 public:
  static inline Ref<LevelSelectionController> instance;  // process-wide; reads empty once its scene is gone

  // Enemies of levels 0 to 14; later levels keep the total chosen before.
  static constexpr std::array<int, 15> kEnemiesPerLevel{14, 20, 25, 30, 35, 11, 5, 10, 12, 15, 7, 12, 14, 15, 20};
  static constexpr int kCoinsPerEnemy = 115;
  static constexpr const char* kStartObjective = "4";
  static constexpr const char* kLevelKey = "Level";
  static constexpr const char* kLevelNumberPrefix = "   # ";
  static constexpr const char* kLockChild = "Lock";

  std::vector<std::string> objectives;  // scene data, not used here
  Ref<Text> totalRewardText;
  Ref<Text> levelNumberText;
  Ref<Text> objectiveText;
  Ref<Text> objectiveTextHardCode;
  Ref<Text> level;
  std::vector<Ref<GameObject>> levels;  // one button per level, each with a child "Lock"
  int lastlevelUnlock = 0;
  Ref<GameObject> loadingScreen;
  Ref<GameObject> LockedImage;
  Ref<Text> specialObjectiveTextLevel1;   // scene data, not used here
  Ref<Text> specialObjectiveTextLevel11;  // scene data, not used here

  void FirstFrame() override;

  void SelectLevel(int level);
  void LockedLevel(int level1);
  void textupdate() {}

  static void Reflect(TypeBuilder<LevelSelectionController>& b);

 private:
  std::string LevelNumber(int index) const;
  std::string Translate(const std::string& key);
  // Shows or hides the objects holding the objective and reward labels.
  void ShowObjective(bool shown);
};

}  // namespace hedgerow
