/*
 * Runs one soldier from walking, through alarm and attack, to death. The shared Constants::fired
 * flag alarms soldiers in AfterFrame and also gates Attack, which pauses the path and leaves
 * waitToMove to resume it. Die reports to EnemiesHandler and the kill counter, then swaps the
 * soldier for a ragdoll pushed away from the player.
 */
#include "mission/EnemyAi.h"

#include "core/Constants.h"
#include "mission/EnemiesHandler.h"
#include "mission/SceneUIManager.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/fps/DamageRelay.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace hedgerow {

namespace {

// No push at all rather than a push of NaNs when the two points meet.
Vec3 DirectionOrZero(const Vec3& v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : Vec3(0.0f);
}

}  // namespace

void EnemyAi::Reflect(TypeBuilder<EnemyAi>& b) {
  b.Field("anim", &EnemyAi::anim)
      .Field("muzzleFlash", &EnemyAi::muzzleFlash)
      .Field("deadReplacement", &EnemyAi::deadReplacement)
      .Field("explosionCheck", &EnemyAi::explosionCheck)
      .Field("damagePower", &EnemyAi::damagePower)
      .State("alarmed", &EnemyAi::once)
      .State("died", &EnemyAi::died)
      .State("player", &EnemyAi::player)
      .State("dead", &EnemyAi::dead)
      .Op("Attack", &EnemyAi::Attack)
      .Op("waitToMove", &EnemyAi::waitToMove)
      .Op("Die", &EnemyAi::Die);
}

// The mover sits on this object or a parent and is looked up at each use; callers must allow for
// null.
PathMover* EnemyAi::Mover() const { return Object().GetComponentInParent<PathMover>(); }

void EnemyAi::PlayClip(const char* clip) {
  if (anim) anim->Play(clip);
}

void EnemyAi::FirstFrame() {
  PlayClip("walk");
  player = GetEngine().Find("FPS Player");
}

void EnemyAi::AfterFrame() {
  // The flag is shared, so one shot alarms every soldier running this hook; `once` keeps the
  // change of speed and clip from repeating.
  if (!Constants::fired || once) return;
  once = true;
  // Once alarmed, for good: the hook has nothing more to do.
  RestHook(Hook::AfterFrame, true);
  if (PathMover* mover = Mover()) mover->ChangeSpeed(kRunSpeed);
  PlayClip("run");
}

void EnemyAi::Attack() {
  if (!Constants::fired) return;
  // The routine waits for kShootPause before it resumes the mover, so starting it ahead of Pause
  // still leaves the soldier standing while it shoots.
  StartRoutine(waitToMove(kShootPause));
  if (PathMover* mover = Mover()) mover->Pause();
  PlayClip("shoot");
  if (player) Object().LookAt(player->Position());
  if (muzzleFlash) muzzleFlash->Show();
  HurtPlayer();
}

void EnemyAi::HurtPlayer() {
  if (!player) return;
  if (auto* fps = player->GetComponent<FPSPlayer>()) fps->ApplyDamage(damagePower, &Object(), false);
  // The relay passes the same damage on to the player a second time.
  if (auto* relay = player->GetComponent<DamageRelay>()) relay->ApplyDamage(damagePower);
}

Routine EnemyAi::waitToMove(float t) {
  co_await WaitForSeconds(t);
  // Looked up again after the wait instead of being held across it. Resume comes with its own
  // speed, kResumeSpeed, not the kRunSpeed set at the alarm.
  if (PathMover* mover = Mover()) {
    mover->Resume();
    mover->ChangeSpeed(kResumeSpeed);
  }
  PlayClip("run");
  if (muzzleFlash) muzzleFlash->Hide();
}

void EnemyAi::Die() {
  // Both rays of one shot, or a shot and the visible bullet, may reach the same soldier.
  if (died) return;
  // Set before anything else, so a second call cannot count the kill or ask for a replacement
  // twice.
  died = true;

  if (EnemiesHandler::instance)
    EnemiesHandler::instance->InstantiateEnemy();
  else
    GetEngine().GetLog().Warning("EnemyAi: no EnemiesHandler in the scene; no replacement for " + Object().Name());

  Constants::killCounter += 1;
  // The test is for equality, so it holds only at the kill that reaches the total: with a total of
  // 4, the fourth. Later kills do not complete the game again.
  if (Constants::killCounter == Constants::totalEnemies && SceneUIManager::instance)
    SceneUIManager::instance->GameComplete();

  // Created while this soldier still exists, as the ragdoll takes its position and rotation and
  // PushRagdoll measures from it.
  if (!deadReplacement.Empty()) {
    dead = GetEngine().Instantiate(deadReplacement, Object().Position(), Object().Rotation());
    PushRagdoll();
  }
  GetEngine().Destroy(&Object());
}

void EnemyAi::PushRagdoll() {
  if (!dead || !player) return;
  const Vec3 from = Object().Position();
  Random& random = GetEngine().GetRandom();
  if (explosionCheck) {
    // Placing the blast point below the player tilts the push upwards, so the bodies are lifted as
    // well as thrown back.
    const Vec3 blast = player->Position() - Vec3(0, kBlastDepth, 0);
    const Vec3 direction = DirectionOrZero(from - blast);
    // The strength is drawn anew for each body, so the parts get different impulses along the same
    // direction.
    for (Rigidbody* body : dead->GetComponentsInChildren<Rigidbody>(true))
      body->AddForce(direction * random.Range(kMinBlastImpulse, kMaxBlastImpulse), ForceMode::Impulse);
    return;
  }
  // Without an explosion only the body named "Chest" is pushed, straight away from the player; a
  // ragdoll with no such part gets no push.
  const Vec3 direction = DirectionOrZero(from - player->Position());
  for (Rigidbody* body : dead->GetComponentsInChildren<Rigidbody>(true))
    if (body->Object().Name() == "Chest") body->AddForce(direction * kChestImpulse, ForceMode::Impulse);
}

}  // namespace hedgerow
