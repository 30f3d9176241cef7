/*
 * Flies a bullet object to a fixed point and handles what its trigger volume enters on the way.
 * Firing stores the target and the starting distance, and Frame does nothing until then.
 * TriggerEnter treats targets under a PathMover apart from those with CharacterDamage, and a body
 * hit on either path ends in HideLook and EndAtHit.
 */
#include "mission/BulletMover.h"

#include "mission/EnemyAi.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/Fps.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Collider.h"

namespace hedgerow {

namespace {

// Only these two tags end the bullet's flight; other colliders leave it visible and moving.
bool IsBody(const GameObject& o) { return o.CompareTag("Flesh") || o.CompareTag("Head"); }

}  // namespace

void BulletMover::BulletFired(const Vec3& hitPoint) {
  fire = true;
  targetPoint = hitPoint;
  // Measured once at firing, as the full length against which Frame finds the halfway point.
  targetDistance = glm::length(hitPoint - Object().Position());
}

void BulletMover::BulletFiredAt(GameObject* target) {
  if (target) BulletFired(target->Position());
}

void BulletMover::Frame() {
  if (!fire) return;
  const Vec3 position = Object().Position();
  distance = glm::length(targetPoint - position);
  // Fired from 20 units away, the bullet moves at 10 units a second until 10 units remain, then at
  // 28.
  const float speed = distance <= targetDistance * 0.5f ? kNearSpeed : kFarSpeed;
  const Vec3 next = MoveTowards(position, targetPoint, static_cast<float>(GetTime().deltaTime) * speed);
  Object().SetPosition(next);
  // At the point itself there is nothing left to face.
  if (glm::length(targetPoint - next) > 1e-5f) Object().LookAt(targetPoint);
  // Uses the distance measured before this frame's step, so "Finish" may be set one frame after
  // the bullet comes within 2 units.
  if (distance < kFinishDistance)
    if (GameObject* cam = Object().FindChild("Camera"))
      if (auto* animator = cam->GetComponent<Animator>()) animator->SetBool("Finish", true);
}

void BulletMover::TriggerEnter(Collider& other) {
  GameObject& hit = other.Object();
  // A collider below a PathMover stops that mover and kills its soldier whatever its tag; the tag
  // only decides whether the bullet ends too. The return keeps such a target from also taking the
  // damage below.
  if (auto* mover = hit.GetComponentInParent<PathMover>()) {
    mover->Stop();
    if (auto* soldier = hit.GetComponentInParent<EnemyAi>()) {
      soldier->Die();
      soldier->SetEnabled(false);
    }
    if (IsBody(hit)) {
      HideLook();
      EndAtHit();
    }
    return;
  }
  if (!IsBody(hit)) return;
  HideLook();
  Engine& engine = GetEngine();
  engine.GetLog().Info("BulletMover hit " + hit.Name());
  // Looked up through the parents, as the collider hit may be one body part. Without a
  // CharacterDamage the bullet still ends.
  if (auto* health = hit.GetComponentInParent<CharacterDamage>()) {
    GameObject* cam = engine.System<Fps>().MainCamera();
    // The framework's attack direction is the target point itself, as the bullet always gave it.
    health->ApplyDamage(kKillDamage, targetPoint, cam ? cam->Position() : Object().Position(), &Object(), true);
  }
  EndAtHit();
}

void BulletMover::HideLook() {
  if (Object().ChildCount() > 0) Object().Child(0)->SetActive(false);
  if (GameObject* laser = Object().FindChild("Laser")) laser->SetActive(false);
}

void BulletMover::EndAtHit() {
  Engine& engine = GetEngine();
  // The delayed removal leaves the object in place for 2 seconds, so the sound and the blood below
  // can still use it and its position.
  engine.Destroy(&Object(), kRemoveDelay);
  engine.System<Fps>().PlaySound(deathSound, Object());
  if (blood.Empty()) return;
  if (GameObject* splash = engine.Instantiate(blood, Object().Position(), Object().Rotation()))
    engine.Destroy(splash, kBloodLifetime);
}

void BulletMover::Reflect(TypeBuilder<BulletMover>& b) {
  b.Field("fire", &BulletMover::fire)
      .Field("targetPoint", &BulletMover::targetPoint)
      .Field("distance", &BulletMover::distance)
      .Field("targetDistance", &BulletMover::targetDistance)
      .Field("deathSound", &BulletMover::deathSound)
      .Field("blood", &BulletMover::blood)
      .Op("BulletFired", &BulletMover::BulletFiredAt);
}

}  // namespace hedgerow
