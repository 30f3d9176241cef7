/*
 * Registers the shot rules' components, builds the rules object for the first-person system and
 * clears hitDirection's reference.
 */
#include "mission/RegisterMissionRules.h"

#include <memory>

#include "mission/BulletMover.h"
#include "mission/MissionRules.h"
#include "mission/MissionRulesInstaller.h"
#include "mission/hitDirection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/fps/Fps.h"

namespace hedgerow {

void RegisterMissionRulesComponents(Registry& registry) {
  registry.Register<BulletMover>("BulletMover");
  registry.Register<hitDirection>("hitDirection");
  registry.Register<MissionRulesInstaller>("MissionRulesInstaller");
}

// MissionRules keeps a plain reference to the engine, so the engine must outlive it.
void InstallMissionRules(Engine& engine) { engine.System<Fps>().SetRules(std::make_shared<MissionRules>(engine)); }

void ResetMissionRulesStatics() { hitDirection::instance.Reset(); }

}  // namespace hedgerow
