#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class Animator;

// The free zombie mode: puts the player at a random start point and keeps `totalZombiesToSpawn`
// zombies alive or on their way around the spawn points found near him. One scene.
class ZombieModeHandler : public Component {
 public:
  static constexpr double kAfterSpawnWait = 1.0;  // game seconds a spawn routine lingers

  static inline Ref<ZombieModeHandler> instance;  // process-wide; reads empty once its scene is gone

  Ref<Animator> coinTextAnim;  // the HUD's collected-coin animation
  std::vector<Ref<GameObject>> playerPositions;
  Ref<GameObject> fpsPlayer;
  Ref<GameObject> mainFpsPlayer;
  std::vector<TemplateRef> zombies;
  float reInstantiate_Time = 0.0f;  // game seconds from a spawn decision to the zombie
  Ref<GameObject> clone;            // the last zombie spawned
  int totalZombiesToSpawn = 3;
  int zombiesSpawned = 0;  // alive or pending
  int killCount = 0;

  void FirstFrame() override;

  // Spawns until `zombiesSpawned` reaches the total, one try per frame. Runs on this handler, so a
  // dying zombie's replacement outlives its removal.
  Routine SpawnLoop();
  void StartSpawnLoop();
  void SetNewZombie(const Vec3& position);
  void EnableCoinText();

  static void Reflect(TypeBuilder<ZombieModeHandler>& b);

 private:
  void TrySpawn();
  Routine SpawnAt(Vec3 position);
};

}  // namespace hedgerow
