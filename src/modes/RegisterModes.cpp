#include "modes/RegisterModes.h"

#include "mission/ShotPeers.h"
#include "modes/MonsterTrigger.h"
#include "modes/ZombiesHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

namespace {

// The slots only look up what lives in the running scene, so they hold no scene's state and can
// stay filled for the life of the process.
void FillShotPeers() {
  ShotPeers::ActiveNextCover = [](Engine&) {
    if (ZombiesHandler* handler = ZombiesHandler::instance.Get()) handler->ActiveNextCover();
  };
}

}  // namespace

void RegisterModesComponents(Registry& registry) {
  registry.Register<ZombiesHandler>("ZombiesHandler");
  registry.Register<MonsterTrigger>("MonsterTrigger");
  FillShotPeers();
}

void ResetModesStatics() {
  ZombiesHandler::instance.Reset();
  // The runner resets after it registers: emptying the slots here would cut the kill rule off
  // from the covers. They are filled again instead, which drops whatever a test put in them.
  FillShotPeers();
}

}  // namespace hedgerow
