/*
 * Ties the mode components to the names the registry knows them by, and clears the static
 * references through which the handlers are found. Both lists are kept by hand, so a new component
 * needs its own line in the first, and in the second too if it publishes a static reference.
 */
#include "modes/RegisterModes.h"

#include "mission/CoverSequence.h"
#include "modes/ActiveInModes.h"
#include "modes/Coin.h"
#include "modes/FreeModeCivilians.h"
#include "modes/FreeModeHandler.h"
#include "modes/GameOverTrigger.h"
#include "modes/MonsterTrigger.h"
#include "modes/PickupObjectsManager.h"
#include "modes/PlayParkingAnimation.h"
#include "modes/ZombieController.h"
#include "modes/ZombieModeHandler.h"
#include "modes/ZombieSpawnPointDetector.h"
#include "modes/ZombiesHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/motion/NavAgent.h"

namespace hedgerow {

// Scene files refer to these strings, so renaming a class must not change its string unless the
// scenes change with it.
void RegisterModesComponents(Registry& registry) {
  registry.Register<ZombiesHandler>("ZombiesHandler");
  registry.Register<MonsterTrigger>("MonsterTrigger");
  registry.Register<ZombieModeHandler>("ZombieModeHandler");
  registry.Register<ZombieSpawnPointDetector>("ZombieSpawnPointDetector");
  registry.Register<ZombieController>("ZombieController");
  registry.Register<FreeModeHandler>("FreeModeHandler");
  registry.Register<FreeModeCivilians>("FreeModeCivilians");
  registry.Register<Coin>("Coin");
  registry.Register<PickupObjectsManager>("PickupObjectsManager");
  registry.Register<GameOverTrigger>("GameOverTrigger");
  registry.Register<PlayParkingAnimation>("PlayParkingAnimation");
  registry.Register<ActiveInModes>("ActiveInModes");
}

void ResetModesStatics() {
  ZombiesHandler::instance.Reset();
  ZombieModeHandler::instance.Reset();
  ZombieSpawnPointDetector::instance.Reset();
  FreeModeHandler::instance.Reset();
  PickupObjectsManager::Instance.Reset();
  // ZombiesHandler publishes itself here as well as in its own instance, so both references have
  // to be cleared.
  CoverSequence::Instance.Reset();
}

}  // namespace hedgerow
