#include "SharedState.h"

#include "core/AdsManager.h"
#include "core/Constants.h"

namespace hedgerow::runner {

nlohmann::json SharedGameState() {
  return {
      {"modeSelection_Index", Constants::modeSelection_Index},
      {"nextButtonPressed", Constants::nextButtonPressed},
      {"rocketfire", Constants::rocketfire},
      {"totalCovers", Constants::totalCovers},
      {"coverIndex", Constants::coverIndex},
      {"zombiesInCover", Constants::zombiesInCover},
      {"tempKillCounter", Constants::tempKillCounter},
      {"fired", Constants::fired},
      {"levelSelected", Constants::levelSelected},
      {"gunSelected", Constants::gunSelected},
      {"totalEnemies", Constants::totalEnemies},
      {"killCounter", Constants::killCounter},
      {"headShotCounter", Constants::headShotCounter},
      {"transparent", Constants::transparent},
      {"AdsManager.CURRMODE", AdsManager::CURRMODE},
  };
}

}  // namespace hedgerow::runner
