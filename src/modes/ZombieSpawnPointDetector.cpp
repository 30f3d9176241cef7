/*
 * Gathers spawn points through trigger events. The sphere is closed on the first frame and opened
 * by a timed routine, after which tagged objects entering it are added to the list that
 * ZombieModeHandler draws from. In other modes the component disables itself and does not start
 * that routine.
 */
#include "modes/ZombieSpawnPointDetector.h"

#include "core/Constants.h"
#include "platform/engine/Engine.h"
#include "platform/physics/SphereCollider.h"

namespace hedgerow {

void ZombieSpawnPointDetector::Reflect(TypeBuilder<ZombieSpawnPointDetector>& b) {
  b.Field("zombiesSpawnPointList", &ZombieSpawnPointDetector::zombiesSpawnPointList)
      .Field("totalSpawnPoints", &ZombieSpawnPointDetector::totalSpawnPoints)
      .Field("once", &ZombieSpawnPointDetector::once)
      .Field("sphereCollider", &ZombieSpawnPointDetector::sphereCollider);
}

void ZombieSpawnPointDetector::FirstFrame() {
  instance = this;
  sphereCollider = GetComponent<SphereCollider>();
  // Done before the mode check, so the sphere is switched off in the other modes as well.
  if (sphereCollider) sphereCollider->SetEnabled(false);
  if (Constants::modeSelection_Index != Mode::FreeZombie) {
    SetEnabled(false);
    return;
  }
  StartRoutine(EnableSphere());
}

Routine ZombieSpawnPointDetector::EnableSphere() {
  co_await WaitForSeconds(kCollectDelay);
  if (sphereCollider) sphereCollider->SetEnabled(true);
}

void ZombieSpawnPointDetector::TriggerEnter(Collider& other) {
  // Trigger events reach disabled components too: the mode is checked here as well.
  if (Constants::modeSelection_Index != Mode::FreeZombie || once) return;
  if (!other.Object().CompareTag("ZombieSpawnPoint")) return;
  zombiesSpawnPointList.emplace_back(&other.Object());
  // With the default of 5, the sixth point sets the flag and a seventh is ignored.
  if (static_cast<int>(zombiesSpawnPointList.size()) > totalSpawnPoints) once = true;
}

}  // namespace hedgerow
