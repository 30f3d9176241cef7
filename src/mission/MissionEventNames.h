#pragma once
#include <string>

namespace hedgerow {

class Engine;

// Names of the mission's analytics events: the chapter words of the mode, the level number
// (level index + 1) and a suffix such as "_Started". Modes 0 to 4 (and any mode without words of
// its own) take the chapter number from the stored "ChapterSelected" + 1.
class MissionEventNames {
 public:
  // `freeModeWords` false gives the free modes (5 and 6) the numbered form too; completion and
  // "Next" are named that way.
  static std::string Name(int mode, int levelIndex, int storedChapter, const std::string& suffix,
                          bool freeModeWords = true);
  // The same from the shared game state and the engine's store.
  static std::string Current(Engine& engine, const std::string& suffix, bool freeModeWords = true);
};

}  // namespace hedgerow
