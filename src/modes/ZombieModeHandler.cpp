/*
 * Places the player on the first frame, then keeps the number of zombies topped up. SpawnLoop
 * calls TrySpawn once a frame; a successful try draws a point from ZombieSpawnPointDetector,
 * starts a delayed SpawnAt and raises zombiesSpawned. ZombieController lowers that count when a
 * zombie dies and starts the loop again, so the count decides when spawning runs and when it ends.
 */
#include "modes/ZombieModeHandler.h"

#include "modes/ZombieSpawnPointDetector.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"

namespace hedgerow {

void ZombieModeHandler::Reflect(TypeBuilder<ZombieModeHandler>& b) {
  b.Field("coinTextAnim", &ZombieModeHandler::coinTextAnim)
      .Field("playerPositions", &ZombieModeHandler::playerPositions)
      .Field("fpsPlayer", &ZombieModeHandler::fpsPlayer)
      .Field("mainFpsPlayer", &ZombieModeHandler::mainFpsPlayer)
      .Field("zombies", &ZombieModeHandler::zombies)
      .Field("reInstantiate_Time", &ZombieModeHandler::reInstantiate_Time)
      .Field("clone", &ZombieModeHandler::clone)
      .Field("totalZombiesToSpawn", &ZombieModeHandler::totalZombiesToSpawn)
      .Field("zombiesSpawned", &ZombieModeHandler::zombiesSpawned)
      .Field("killCount", &ZombieModeHandler::killCount)
      .Op("EnableCoinText", &ZombieModeHandler::EnableCoinText)
      .Op("SpawnLoop", &ZombieModeHandler::SpawnLoop);
}

void ZombieModeHandler::FirstFrame() {
  instance = this;
  Engine& engine = GetEngine();
  if (playerPositions.empty()) {
    engine.GetLog().Warning("ZombieModeHandler: no playerPositions; the player stays where he is");
  } else {
    GameObject* start = playerPositions[engine.GetRandom().Range(0, static_cast<int>(playerPositions.size()))].Get();
    if (start) {
      for (GameObject* body : {mainFpsPlayer.Get(), fpsPlayer.Get()}) {
        if (!body) continue;
        body->SetPosition(start->Position());
        body->SetRotation(start->Rotation());
      }
    }
  }
  // Reached whether or not a start point was usable, since spawning does not depend on one.
  StartSpawnLoop();
}

void ZombieModeHandler::StartSpawnLoop() { StartRoutine(SpawnLoop()); }

Routine ZombieModeHandler::SpawnLoop() {
  while (zombiesSpawned < totalZombiesToSpawn) {
    // Another loop may fill the last place during this wait, as each death starts a loop of its
    // own. TrySpawn therefore checks the count again: at 2 of 3 with two loops running, one spawns
    // and the other does nothing.
    co_await NextFrame();
    TrySpawn();
  }
}

void ZombieModeHandler::TrySpawn() {
  ZombieSpawnPointDetector* detector = ZombieSpawnPointDetector::instance.Get();
  if (!detector) return;
  auto& points = detector->zombiesSpawnPointList;
  // Holds back until there are at least as many points as zombies wanted: with a total of 3, two
  // points only make the loop try again next frame.
  if (static_cast<int>(points.size()) < totalZombiesToSpawn || zombiesSpawned == totalZombiesToSpawn) return;
  GameObject* point = points[GetEngine().GetRandom().Range(0, static_cast<int>(points.size()))].Get();
  // A point destroyed since it was found is no place to spawn; the next frame tries again.
  if (!point) return;
  SetNewZombie(point->Position());
  // Raised at the decision, not when the zombie appears; otherwise the loop would start another
  // spawn on each frame of the reInstantiate_Time wait.
  zombiesSpawned += 1;
}

void ZombieModeHandler::SetNewZombie(const Vec3& position) { StartRoutine(SpawnAt(position)); }

Routine ZombieModeHandler::SpawnAt(Vec3 position) {
  co_await WaitForSeconds(reInstantiate_Time);
  if (zombies.empty()) {
    GetEngine().GetLog().Warning("ZombieModeHandler: no zombie templates; none spawned");
  } else {
    const TemplateRef& zombie = zombies[GetEngine().GetRandom().Range(0, static_cast<int>(zombies.size()))];
    clone = GetEngine().Instantiate(zombie, position, QuatIdentity());
  }
  co_await WaitForSeconds(kAfterSpawnWait);
}

void ZombieModeHandler::EnableCoinText() {
  Animator* anim = coinTextAnim.Get();
  if (!anim) return;
  anim->Object().SetActive(true);
  if (!anim->CurrentState().empty()) anim->Play(anim->CurrentState(), 0.0f);
}

}  // namespace hedgerow
