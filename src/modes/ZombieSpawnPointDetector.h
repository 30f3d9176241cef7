#pragma once
#include <vector>

#include "core/GameNumbers.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class SphereCollider;

// Collects, in the free zombie mode only, the spawn points (objects tagged "ZombieSpawnPoint") that
// enter its sphere, from 2 s after the start until it holds more than `totalSpawnPoints`. One scene.
class ZombieSpawnPointDetector : public Component {
 public:
  static constexpr double kCollectDelay = 2.0;  // game seconds before the sphere opens

  static inline Ref<ZombieSpawnPointDetector> instance;  // process-wide; reads empty once its scene is gone

  std::vector<Ref<GameObject>> zombiesSpawnPointList;  // in order of discovery
  int totalSpawnPoints = 5;                            // collection stops once the list holds more than this
  bool once = false;                                   // collection has stopped
  Ref<SphereCollider> sphereCollider;                  // taken from its own object on the first frame

  void FirstFrame() override;
  void TriggerEnter(Collider& other) override;

  Routine EnableSphere();

  static void Reflect(TypeBuilder<ZombieSpawnPointDetector>& b);
};

}  // namespace hedgerow
