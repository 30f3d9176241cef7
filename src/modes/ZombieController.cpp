/*
 * Drives one zombie from chase to removal. Each frame compares the distance to the target with
 * attackDistance and switches the agent and animator between walking and attacking. Once
 * ApplyDamage has spent the health it sets `once`, which stops both the frame logic and the blows.
 * Death reports to ZombieModeHandler for the kill count and a replacement, and RemoveAfterDeath
 * destroys the object after a delay.
 */
#include "modes/ZombieController.h"

#include <string>

#include "mission/SceneUIManager.h"
#include "modes/ZombieModeHandler.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/motion/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace hedgerow {

namespace {

// Prefers the HUD's fPSPlayer and falls back on fpsPlayer, two separate fields that differ only in
// case. Returns null without a HUD or when both are empty.
FPSPlayer* HudPlayer() {
  SceneUIManager* hud = SceneUIManager::instance.Get();
  if (!hud) return nullptr;
  return hud->fPSPlayer ? hud->fPSPlayer.Get() : hud->fpsPlayer.Get();
}

}  // namespace

void ZombieController::Reflect(TypeBuilder<ZombieController>& b) {
  b.Field("onDamage_Event", &ZombieController::onDamage_Event)
      .Field("m_Animator", &ZombieController::m_Animator)
      .Field("m_Agent", &ZombieController::m_Agent)
      .Field("moveSpeed", &ZombieController::moveSpeed)
      .Field("attackDistance", &ZombieController::attackDistance)
      .Field("damageToPlayer", &ZombieController::damageToPlayer)
      .Field("attackTime", &ZombieController::attackTime)
      .Field("health", &ZombieController::health)
      .Field("destroyTime", &ZombieController::destroyTime)
      .Field("isAttacking", &ZombieController::isAttacking)
      .Field("target", &ZombieController::target)
      .Field("coin", &ZombieController::coin)
      .Field("once", &ZombieController::once)
      .Op("ApplyDamage", &ZombieController::ApplyDamage)
      .Op("DamagePlayer", &ZombieController::DamagePlayer);
}

void ZombieController::FirstFrame() {
  // The index counts from zero, so this needs at least three children; with fewer, the coin set in
  // the scene is kept.
  if (Object().ChildCount() > kCoinChild) coin = Object().Child(kCoinChild);
  marker_ = GetComponent<MinimapMarker>();
  body_ = GetComponent<Rigidbody>();
  collider_ = GetComponent<Collider>();
  if (m_Agent) m_Agent->speed = moveSpeed;
}

void ZombieController::Frame() {
  // A corpse neither chases nor strikes.
  if (once) return;
  if (!target) {
    // The frame that finds the player only stores it; the chase starts on the next one.
    if (FPSPlayer* player = HudPlayer()) target = &player->Object();
    return;
  }
  NavAgent* agent = m_Agent.Get();
  // Guards the agent calls only: off the navigation area the attack flag and the animation still
  // follow the distance.
  const bool onArea = agent && agent->Enabled() && agent->IsOnNavArea();
  if (glm::distance(Object().Position(), target->Position()) > attackDistance) {
    isAttacking = false;
    if (onArea) {
      agent->SetDestination(target->Position());
      agent->isStopped = false;
    }
    SetMotion(false);
  }
  // Measured again; at exactly the attack distance neither branch runs and the last state holds.
  if (glm::distance(Object().Position(), target->Position()) < attackDistance) {
    isAttacking = true;
    if (onArea) agent->isStopped = true;
    SetMotion(true);
  }
}

void ZombieController::SetMotion(bool attacking) {
  if (!m_Animator) return;
  m_Animator->SetBool("Attack", attacking);
  m_Animator->SetBool("Walk", !attacking);
}

// Leaves health and `once` untouched, so the death itself still has to come through ApplyDamage.
void ZombieController::StopAfterHeadShot(GameObject& head) {
  SetEnabled(false);
  if (auto* agent = head.GetComponentInParent<NavAgent>()) agent->SetEnabled(false);
}

// From 500 health, hits of 200 leave 300, 100 and -100, and the third runs the death; exactly 0
// counts as dead too. Later hits still lower the health and invoke the bindings, then stop at
// `once`, so a kill is counted a single time.
void ZombieController::ApplyDamage(float damage) {
  health -= damage;
  for (auto& binding : onDamage_Event) binding.Invoke();
  if (health > 0.0f || once) return;

  ZombieModeHandler* handler = ZombieModeHandler::instance.Get();
  // Counted before RemoveAfterDeath is started, since that routine writes the total to the HUD.
  if (handler) handler->killCount += 1;
  once = true;
  if (m_Animator) m_Animator->SetTrigger("Dead");
  if (m_Agent) m_Agent->SetEnabled(false);
  if (marker_) marker_->Hide();
  if (collider_) collider_->SetEnabled(false);
  if (coin) {
    coin->SetActive(true);
    // Detached so that the coin is not destroyed along with the zombie.
    coin->SetParent(nullptr);
  }
  if (handler) {
    // The place must be freed before the loop starts, because SpawnLoop ends at once while the
    // count is at the total. With a total of 3, the count drops to 2 and one more spawn follows.
    handler->zombiesSpawned -= 1;
    handler->StartSpawnLoop();
  }
  StartRoutine(RemoveAfterDeath());
}

Routine ZombieController::RemoveAfterDeath() {
  if (body_) body_->isKinematic = false;
  SceneUIManager* hud = SceneUIManager::instance.Get();
  ZombieModeHandler* handler = ZombieModeHandler::instance.Get();
  if (hud && hud->killCounterText && handler) hud->killCounterText->text = std::to_string(handler->killCount);
  co_await WaitForSeconds(destroyTime);
  GetEngine().Destroy(&Object());
}

void ZombieController::DamagePlayer() {
  // A blow still under way when the zombie died lands nowhere.
  if (once) return;
  if (FPSPlayer* player = HudPlayer()) player->ApplyDamage(damageToPlayer, &Object(), false);
}

}  // namespace hedgerow
