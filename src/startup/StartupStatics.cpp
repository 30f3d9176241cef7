/*
 * Resets static members by hand, because they outlive any one engine or scene and would otherwise
 * carry over into the next run.
 */
#include "startup/StartupStatics.h"

#include "startup/Consent.h"
#include "startup/GDPR_InitializeOnGameStart.h"
#include "startup/GameManager.h"
#include "startup/SceneManager.h"

namespace hedgerow {

void ResetStartupStatics() {
  SceneManager::Instance.Reset();
  GameManager::Instance.Reset();
  GameManager::PlayerHealth = GameManager::PLAYER_MAX_HEALTH;
  Consent::firstRunOnly = true;
  GDPR_InitializeOnGameStart::instance.Reset();
}

}  // namespace hedgerow
