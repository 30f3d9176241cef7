// Built only by the layering tests, never into a program: a file that reaches for the mission
// controller. Compiled as part of a layer below the mission, its include must not be found.
#include "mission/SceneUIManager.h"

namespace hedgerow {

void ProbeEndsTheMission();

void ProbeEndsTheMission() {
  if (SceneUIManager* hud = SceneUIManager::instance.Get()) hud->GameOver();
}

}  // namespace hedgerow
