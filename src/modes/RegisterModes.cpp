#include "modes/RegisterModes.h"

#include "mission/ShotPeers.h"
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

namespace {

// The slots only look up what lives in the running scene, so they hold no scene's state and can
// stay filled for the life of the process.
void FillShotPeers() {
  ShotPeers::ActiveNextCover = [](Engine&) {
    if (ZombiesHandler* handler = ZombiesHandler::instance.Get()) handler->ActiveNextCover();
  };
  ShotPeers::DamageZombie = [](GameObject& hit, float damage) {
    auto* zombie = hit.GetComponentInParent<ZombieController>();
    if (!zombie) return false;
    zombie->ApplyDamage(damage);
    return true;
  };
  // A zombie shot in the head stops where it stands: its controller and its agent.
  ShotPeers::StopZombie = [](GameObject& head) {
    if (auto* zombie = head.GetComponentInParent<ZombieController>()) zombie->SetEnabled(false);
    if (auto* agent = head.GetComponentInParent<NavAgent>()) agent->SetEnabled(false);
  };
  ShotPeers::DamageCivilian = [](GameObject& hit, float damage) {
    auto* civilian = hit.GetComponentInParent<FreeModeCivilians>();
    if (!civilian) return false;
    civilian->ApplyDamage(damage);
    return true;
  };
}

}  // namespace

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
  FillShotPeers();
}

void ResetModesStatics() {
  ZombiesHandler::instance.Reset();
  ZombieModeHandler::instance.Reset();
  ZombieSpawnPointDetector::instance.Reset();
  FreeModeHandler::instance.Reset();
  PickupObjectsManager::Instance.Reset();
  // The runner resets after it registers: emptying the slots here would leave its zombies and
  // civilians out of reach of the shots. They are filled again instead, which drops whatever a
  // test put in them.
  FillShotPeers();
}

}  // namespace hedgerow
