/*
 * Runs a turret from its frame step, which has two states chosen by whether a target is held.
 * Without one, a random yaw is picked at intervals and the gun eases towards it; with one, the gun
 * and muzzle snap to the target while the body turns gradually and shots go out on a timer. The
 * tag search ends each frame, so a newly found target is acted on from the next one.
 */
#include "mission/m_Enemy_Example.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

namespace hedgerow {

void m_Enemy_Example::Reflect(TypeBuilder<m_Enemy_Example>& b) {
  b.Field("m_Target", &m_Enemy_Example::m_Target)
      .Field("Spawn_Position", &m_Enemy_Example::Spawn_Position)
      .Field("Canon", &m_Enemy_Example::Canon)
      .Field("m_TargetTag", &m_Enemy_Example::m_TargetTag)
      .Field("m_Bullet", &m_Enemy_Example::m_Bullet)
      .Field("m_Rate", &m_Enemy_Example::m_Rate)
      .Field("m_Force", &m_Enemy_Example::m_Force)
      .Field("AmountRotation", &m_Enemy_Example::AmountRotation)
      .Field("RateRotation", &m_Enemy_Example::RateRotation)
      .Field("damp", &m_Enemy_Example::damp)
      .Op("Shoot", &m_Enemy_Example::Shoot)
      .Op("GetNextPos", &m_Enemy_Example::GetNextPos)
      .Op("SearchPlayer", &m_Enemy_Example::SearchPlayer);
}

void m_Enemy_Example::ShowSightLine(bool visible) {
  if (!Canon) return;
  if (auto* line = Canon->GetComponent<LineRenderer>()) line->SetEnabled(visible);
}

void m_Enemy_Example::Frame() {
  const Time& time = GetTime();
  const float dt = static_cast<float>(time.deltaTime);
  if (m_Target) {
    ShowSightLine(false);
    const Vec3 aim = m_Target->Position();
    if (Canon) Canon->LookAt(aim);
    if (Spawn_Position) Spawn_Position->LookAt(aim);
    const Vec3 toTarget = aim - Object().Position();
    if (glm::length(toTarget) > 1e-6f) {
      const Quat facing = LookRotation(toTarget);
      // The step is a share of the angle left: at damp 6 and a 0.02 s frame it covers 0.12 of it.
      // The clamp stops a long frame from overshooting.
      Object().SetRotation(glm::slerp(Object().Rotation(), facing, Clamp01(dt * damp)));
    }
    if (time.gameTime >= nextShotTime) {
      Shoot();
      // Counted from this frame, not from the due time, so a long frame causes no burst of
      // catch-up shots.
      nextShotTime = time.gameTime + m_Rate;
    }
  } else {
    if (time.gameTime >= NextRate) {
      GetNextPos();
      NextRate = time.gameTime + RateRotation;
    }
    ShowSightLine(true);
    if (Canon) Canon->SetLocalRotation(glm::slerp(Canon->LocalRotation(), QuatFromEuler(NextPos), Clamp01(dt)));
  }
  SearchPlayer();
}

void m_Enemy_Example::GetNextPos() {
  NextPos = Vec3(0.0f, GetEngine().GetRandom().Range(-AmountRotation, AmountRotation), 0.0f);
}

void m_Enemy_Example::SearchPlayer() {
  // A failed search keeps the target already held.
  if (GameObject* found = GetEngine().FindWithTag(m_TargetTag)) m_Target = found;
}

void m_Enemy_Example::Shoot() {
  if (!Spawn_Position) return;
  GameObject* bullet = GetEngine().Instantiate(m_Bullet, Spawn_Position->Position(), QuatIdentity());
  if (!bullet) return;
  // The push follows the turret body's forward axis, not the muzzle's.
  if (auto* body = bullet->GetComponent<Rigidbody>()) body->AddForce(Object().Forward() * m_Force);
}

}  // namespace hedgerow
