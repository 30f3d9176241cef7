/*
 * Builds event names from plain arguments in Name, while Current feeds it the shared mode and
 * level and the stored chapter. The free modes are tested ahead of the switch, so without their
 * words they fall through to the numbered form.
 */
#include "mission/MissionEventNames.h"

#include "core/Constants.h"
#include "core/GameNumbers.h"
#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"

namespace hedgerow {

std::string MissionEventNames::Name(int mode, int levelIndex, int storedChapter, const std::string& suffix,
                                    bool freeModeWords) {
  const std::string level = std::to_string(levelIndex + 1);
  if (freeModeWords && mode == Mode::FreeZombie) return "Chapter_Free_Zombie_Mode" + suffix;
  if (freeModeWords && mode == Mode::FreeCivilian) return "Chapter_Free_Civillian_Mode" + suffix;
  switch (mode) {
    case Mode::Night:
      return "Chapter_4_Level_" + level + suffix;
    case Mode::Bike:
      return "Chapter_7_Level_" + level + suffix;
    case Mode::Car:
      return "Chapter_8_Level_" + level + suffix;
    default:
      // Both numbers are stored from zero: chapter 0, level index 2 and "_Started" give
      // "Chapter_1_Level_3_Started".
      return "Chapter_" + std::to_string(storedChapter + 1) + "_Level_" + level + suffix;
  }
}

std::string MissionEventNames::Current(Engine& engine, const std::string& suffix, bool freeModeWords) {
  int chapter = SettingsKeys::ChapterSelected.Read(engine.Store());
  return Name(Constants::modeSelection_Index, Constants::levelSelected, chapter, suffix, freeModeWords);
}

}  // namespace hedgerow
