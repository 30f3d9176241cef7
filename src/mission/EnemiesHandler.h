#pragma once
#include <array>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

// Sets the soldier level's enemy total, shows the soldiers already placed and spawns a
// replacement at the level's next spawn point each time one dies, up to the total. One scene.
class EnemiesHandler : public Component {
 public:
  // Enemy totals by level index; levels past the table keep the total already set.
  static constexpr std::array<int, 15> kEnemiesByLevel = {4, 6, 7, 8, 10, 11, 5, 10, 12, 15, 7, 12, 14, 15, 20};
  static constexpr int kDefaultFleshLimit = 3;
  static constexpr int kCrowdedLevel = 11;  // the one level that lets more soldiers live at once
  static constexpr int kCrowdedFleshLimit = 5;
  static constexpr int kFirstLateSpawnLevel = 7;  // levels 7 to 9 send replacements late
  static constexpr int kLastLateSpawnLevel = 9;
  static constexpr double kLateSpawnDelay = 3.0;  // game seconds

  std::vector<Ref<GameObject>> enemiesLevelPositions;  // per level: its children are the spawn points
  TemplateRef enemiesModel;
  static inline Ref<EnemiesHandler> instance;  // process-wide; reads empty once its scene is gone
  std::vector<int> enemiesAlreadyCreated;

  void FirstFrame() override;

  void InstantiateEnemy();
  Routine waitToInstaniateEnemy();

  int TotalEnemiesCreated() const { return totalEnemiesCreated; }
  int EnemiesLength() const { return enemieslength; }

  static void Reflect(TypeBuilder<EnemiesHandler>& b);
  // The table above and a scene's per-level totals are one table kept twice: a scene with a spawner
  // whose level totals disagree with it fails to load, naming both.
  static void CheckSceneTotals(const std::vector<GameObject*>& roots, SceneBuilder& builder);

 private:
  void SpawnNext();
  void LogCreated() const;
  GameObject* LevelPositions(int level) const;

  int totalEnemiesCreated = 0;
  int enemieslength = kDefaultFleshLimit;  // most live "Flesh" objects that still allow a spawn
};

}  // namespace hedgerow
