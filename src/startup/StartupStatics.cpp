#include "startup/StartupStatics.h"

#include "startup/Consent.h"
#include "startup/GDPR_InitializeOnGameStart.h"
#include "startup/_GameManager.h"
#include "startup/_SceneManager.h"

namespace hedgerow {

void ResetStartupStatics() {
  _SceneManager::Instance.Reset();
  _GameManager::Instance.Reset();
  _GameManager::PlayerHealth = _GameManager::PLAYER_MAX_HEALTH;
  Consent::firstRunOnly = true;
  GDPR_InitializeOnGameStart::instance.Reset();
}

}  // namespace hedgerow
