/*
 * Assigns the mutable statics again by hand, so these literals must stay equal to the initializers
 * in the header.
 */
#include "core/Constants.h"

namespace hedgerow {

void Constants::ResetToDefaults() {
  modeSelection_Index = 0;
  nextButtonPressed = false;
  rocketfire = 4;
  totalCovers = 0;
  coverIndex = 0;
  zombiesInCover = 0;
  tempKillCounter = 0;
  fired = false;
  levelSelected = 2;
  gunSelected = 0;
  totalEnemies = 0;
  killCounter = 0;
  headShotCounter = 0;
  transparent = false;
}

}  // namespace hedgerow
