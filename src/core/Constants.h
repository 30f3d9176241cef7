#pragma once
#include <string>

#include "core/SettingsKeys.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// The choices and counters that cross a change of scene without being stored: every member is
// process-wide, starts at the value below and holds nothing across restarts. Main thread only.
// A scene may carry the component; no behaviour depends on it, so it overrides no hook.
class Constants : public Component {
 public:
  static inline int modeSelection_Index = 0;  // 0..9, see the mode table
  static inline bool nextButtonPressed = false;
  static inline int rocketfire = 4;
  static inline int totalCovers = 0;
  static inline int coverIndex = 0;
  static inline int zombiesInCover = 0;
  static inline int tempKillCounter = 0;
  static inline bool fired = false;
  static inline const std::string lastLevelUnlock{SettingsKeys::LevelsUnlockedOfMode.prefix};
  static inline int levelSelected = 2;  // 0-based; 2 until a level is first chosen
  static inline int gunSelected = 0;
  static inline int totalEnemies = 0;
  static inline int killCounter = 0;
  static inline int headShotCounter = 0;
  static inline const std::string totalCoins{SettingsKeys::totalCoins.name};
  static inline const std::string musicPref{SettingsKeys::musicPref.name};
  static inline const std::string soundPref{SettingsKeys::soundPref.name};
  static inline const std::string gun2 = SettingsKeys::gun.Key(2);
  static inline const std::string gun1 = SettingsKeys::gun.Key(1);
  static inline const std::string gun3 = SettingsKeys::gun.Key(3);
  static inline const std::string gun0 = SettingsKeys::gun.Key(0);
  static inline bool transparent = false;

  // Puts every value back to its program-start value (a fresh run, and tests).
  static void ResetToDefaults();
};

}  // namespace hedgerow
