/*
 * Keeps a soldier level supplied with enemies up to its total. FirstFrame resets the shared kill
 * counters and picks the level's total, limit and spawn points; afterwards each dying EnemyAi
 * calls InstantiateEnemy, which spawns at once or after a delay. totalEnemiesCreated is both the
 * number of soldiers so far and the child index of the next spawn point. CheckSceneTotals works
 * apart from play, comparing a scene's totals with the built-in table while the scene is built.
 */
#include "mission/EnemiesHandler.h"

#include <string>

#include "core/Constants.h"
#include "mission/LevelHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"

namespace hedgerow {

void EnemiesHandler::Reflect(TypeBuilder<EnemiesHandler>& b) {
  b.Field("enemiesLevelPositions", &EnemiesHandler::enemiesLevelPositions)
      .Field("enemiesModel", &EnemiesHandler::enemiesModel)
      .Field("enemiesAlreadyCreated", &EnemiesHandler::enemiesAlreadyCreated)
      .Op("InstantiateEnemy", &EnemiesHandler::InstantiateEnemy);
}

void EnemiesHandler::CheckSceneTotals(const std::vector<GameObject*>&, SceneBuilder& builder) {
  // The scene's components as the builder made them, in the order of a walk of the objects (the
  // first of a kind on each object counts), instead of a second walk of every object.
  const TypeInfo* spawnerType = builder.FindType("EnemiesHandler");
  const TypeInfo* levelType = builder.FindType("LevelHandler");
  bool spawners = false;
  std::vector<LevelHandler*> levels;
  for (const SceneBuilder::Made& m : builder.MadeComponents()) {
    if (m.type == spawnerType) spawners = true;
    // Comparing with the last handler's object drops a second LevelHandler on the same object,
    // which relies on one object's components being adjacent in this list.
    if (m.type == levelType && (levels.empty() || &levels.back()->Object() != &m.component->Object()))
      levels.push_back(static_cast<LevelHandler*>(m.component));
  }
  // Scenes without a spawner may hold other totals, as the table is not used there.
  if (!spawners) return;
  for (LevelHandler* lh : levels) {
    for (auto [field, totals] : {std::pair{"levelEnemies", &lh->levelEnemies},
                                 std::pair{"sniperLevelTotalEnemies", &lh->sniperLevelTotalEnemies}}) {
      // Only indexes present in both lists are compared, so a scene list of 10 entries is checked
      // on 0 to 9. Index 4 must hold 10, and a mismatch is reported as level 5.
      for (size_t i = 0; i < totals->size() && i < kEnemiesByLevel.size(); ++i) {
        if ((*totals)[i] == kEnemiesByLevel[i]) continue;
        // Appended, not a sum of temporaries, which GCC 12's optimiser warns about falsely (-Wrestrict).
        std::string at = "/";
        at += field;
        at += "/";
        at += std::to_string(i);
        builder.FailAt(lh, at,
                       "level " + std::to_string(i + 1) + " has " + std::to_string((*totals)[i]) + " enemies in " +
                           field + " but " + std::to_string(kEnemiesByLevel[i]) +
                           " in the spawner's table EnemiesHandler::kEnemiesByLevel (src/mission/EnemiesHandler.h)");
      }
    }
  }
}

void EnemiesHandler::FirstFrame() {
  instance = this;
  // These counters are static and outlive the scene, so kills from an earlier level would
  // otherwise count towards this one.
  Constants::killCounter = 0;
  Constants::headShotCounter = 0;

  const int level = Constants::levelSelected;
  if (level >= 0 && level < static_cast<int>(kEnemiesByLevel.size())) Constants::totalEnemies = kEnemiesByLevel[level];
  if (level == kCrowdedLevel) enemieslength = kCrowdedFleshLimit;

  // Soldiers placed in the scene count as created: with 3 of them, the first replacement takes
  // child 3.
  if (level >= 0 && level < static_cast<int>(enemiesAlreadyCreated.size()))
    totalEnemiesCreated = enemiesAlreadyCreated[level];
  else
    GetEngine().GetLog().Warning("EnemiesHandler: level " + std::to_string(level) +
                                 " has no entry in enemiesAlreadyCreated; counting from 0");
  LogCreated();

  if (GameObject* positions = LevelPositions(level)) positions->SetActive(true);
}

// Covers an index out of range and an empty entry alike: both give a warning and null, which
// callers must test.
GameObject* EnemiesHandler::LevelPositions(int level) const {
  if (level >= 0 && level < static_cast<int>(enemiesLevelPositions.size()) && enemiesLevelPositions[level])
    return enemiesLevelPositions[level].Get();
  GetEngine().GetLog().Warning("EnemiesHandler: level " + std::to_string(level) +
                               " has no entry in enemiesLevelPositions; skipped");
  return nullptr;
}

void EnemiesHandler::LogCreated() const {
  GetEngine().GetLog().Info("total enemies created " + std::to_string(totalEnemiesCreated) + " total is " +
                            std::to_string(Constants::totalEnemies));
}

void EnemiesHandler::InstantiateEnemy() {
  const int level = Constants::levelSelected;
  // Both ends are included, so levels 7, 8 and 9 wait 3 seconds and all others spawn at once.
  if (level >= kFirstLateSpawnLevel && level <= kLastLateSpawnLevel) {
    StartRoutine(waitToInstaniateEnemy());
    return;
  }
  SpawnNext();
}

Routine EnemiesHandler::waitToInstaniateEnemy() {
  co_await WaitForSeconds(kLateSpawnDelay);
  // The limits are tested after the wait, against the soldiers and counts of that moment.
  SpawnNext();
}

void EnemiesHandler::SpawnNext() {
  // The dying soldier's own body parts still count here: it goes only after its Die.
  const int flesh = static_cast<int>(GetEngine().FindAllWithTag("Flesh").size());
  // An equal count still spawns: with the limit at 3, three tagged objects allow a replacement and
  // four do not. A refused spawn is not queued; the next death asks again.
  if (enemieslength < flesh) return;
  LogCreated();
  if (totalEnemiesCreated >= Constants::totalEnemies) return;

  GameObject* positions = LevelPositions(Constants::levelSelected);
  if (!positions) return;
  // Guards the child lookup below: with 5 children the last usable count is 4, even if the level's
  // total is higher.
  if (totalEnemiesCreated >= static_cast<int>(positions->ChildCount())) {
    GetEngine().GetLog().Warning("EnemiesHandler: " + positions->Name() + " has no spawn point " +
                                 std::to_string(totalEnemiesCreated) + "; spawn skipped");
    return;
  }
  const Vec3 at = positions->Child(totalEnemiesCreated)->Position();
  // The count moves on only when an object was made, so after a failure the next request tries the
  // same spawn point.
  if (GetEngine().Instantiate(enemiesModel, at, QuatIdentity())) totalEnemiesCreated += 1;
}

}  // namespace hedgerow
