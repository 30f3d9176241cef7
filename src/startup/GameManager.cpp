/*
 * Resets the shared game state at scene start and offers a delayed activation of objects.
 */
#include "startup/GameManager.h"

#include "platform/engine/Engine.h"

namespace hedgerow {

void GameManager::Created() {
  GetEngine().SetTimeScale(1.0);
  PlayerHealth = PLAYER_MAX_HEALTH;
  Instance = this;
}

void GameManager::FirstFrame() { GetEngine().GetLog().Info("start of GameManager called"); }

void GameManager::Timer_To_Activate_Object(float time, GameObject* go) { StartRoutine(ActivateLater(time, go)); }

// Held as a Ref across the wait, so an object gone by then is skipped.
Routine GameManager::ActivateLater(float time, Ref<GameObject> go) {
  co_await WaitForSeconds(time);
  if (go) go->SetActive(true);
}

}  // namespace hedgerow
