/*
 * Ends the game through the scene's HUD when a collider tagged "Player" enters; without a HUD,
 * entry does nothing.
 */
#include "modes/GameOverTrigger.h"

#include "mission/SceneUIManager.h"
#include "platform/physics/Collider.h"

namespace hedgerow {

void GameOverTrigger::Reflect(TypeBuilder<GameOverTrigger>&) {}

void GameOverTrigger::TriggerEnter(Collider& other) {
  if (!other.Object().CompareTag("Player")) return;
  if (SceneUIManager* hud = SceneUIManager::instance.Get()) hud->GameOver();
}

}  // namespace hedgerow
