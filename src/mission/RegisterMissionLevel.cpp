/*
 * Ties the level components' class names to their types, adds the enemy totals check and clears
 * the two class-wide references.
 */
#include "mission/RegisterMissionLevel.h"

#include "mission/EdgeClimbTriggerActivate.h"
#include "mission/EnemiesHandler.h"
#include "mission/EnemyAi.h"
#include "mission/LevelHandler.h"
#include "mission/m_Enemy_Example.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterMissionLevelComponents(Registry& registry) {
  registry.Register<LevelHandler>("LevelHandler");
  registry.Register<EnemiesHandler>("EnemiesHandler");
  registry.Register<EnemyAi>("EnemyAi");
  registry.Register<m_Enemy_Example>("m_Enemy_Example");
  registry.Register<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate");
  // Handed over as a check on scenes, not as a component, so it gets no name here.
  registry.AddSceneCheck(&EnemiesHandler::CheckSceneTotals);
}

void ResetMissionLevelStatics() {
  LevelHandler::instance.Reset();
  EnemiesHandler::instance.Reset();
}

}  // namespace hedgerow
