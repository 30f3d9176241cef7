/*
 * Drives an enemy through patrol, chase and attack. Frame picks the state anew from the target's
 * life, sight and distance, so no state needs an exit step, and then moves through MoveTowards or
 * stands through Halt. An alert switches off the field-of-view test in CanSeeTarget, but the ray
 * test stays. Firing is left to NPCAttack, which keeps its own rate limit.
 */
#include "platform/fps/NpcAI.h"

#include <algorithm>
#include <cmath>

#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/NPCAttack.h"
#include "platform/motion/NavAgent.h"
#include "platform/physics/CharacterMover.h"

namespace hedgerow {

namespace {
Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}
}  // namespace

GameObject* NpcAI::Target() const {
  if (target) return target.Get();
  FPSPlayer* p = GetEngine().System<Fps>().Player();
  return p ? &p->Object() : nullptr;
}

void NpcAI::FirstFrame() {
  if (!attack) attack = Object().GetComponentInChildren<NPCAttack>();
}

void NpcAI::Alert() { alerted = true; }

bool NpcAI::CanSeeTarget() const {
  GameObject* t = Target();
  if (!t) return false;
  const Vec3 eye = Object().Position() + Vec3(0.0f, eyeHeight, 0.0f);
  const Vec3 to = t->Position() - eye;
  const float distance = glm::length(to);
  if (distance > sightRange || distance < 1e-4f) return false;
  const Vec3 flatTo = Flat(to), flatForward = Flat(Object().Forward());
  // The angle is measured on the ground plane, so height alone does not hide a target. fieldOfView
  // is the full angle: 140 allows 70 degrees to either side. Rounding can push the cosine just
  // past 1, where acos gives NaN, hence the clamp.
  if (!alerted && glm::length(flatTo) > 1e-4f && glm::length(flatForward) > 1e-4f) {
    const float cosine = glm::dot(glm::normalize(flatTo), glm::normalize(flatForward));
    if (glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))) > fieldOfView * 0.5f) return false;
  }
  // The ray reaches half a unit past the target's position, for colliders that lie slightly behind
  // it. A hit on anything but the target or its children counts as blocked sight.
  auto hit = GetEngine().System<Fps>().Cast(eye, to, distance + 0.5f, &Object());
  return hit && (hit->object == t || hit->object->IsChildOf(t));
}

void NpcAI::Frame() {
  const double dt = GetTime().deltaTime;
  if (dt <= 0.0) return;
  GameObject* t = Target();
  FPSPlayer* p = t ? t->GetComponentInParent<FPSPlayer>() : nullptr;
  const bool targetAlive = t && (!p || !p->dead);
  const bool sees = targetAlive && CanSeeTarget();
  const float distance = t ? glm::length(t->Position() - Object().Position()) : 0.0f;

  // Being alerted replaces sight for the chase but not for shooting. Beyond sightRange the enemy
  // patrols yet stays alerted, so it takes up the chase again once a living target is back in
  // range.
  if (targetAlive && (sees || alerted) && distance <= sightRange) {
    if (sees && distance <= attackRange) {
      state = State::Attack;
      Halt();
      Face(t->Position(), dt);
      if (attack && attack->IsActiveAndEnabled()) attack->TryFire();
    } else {
      state = State::Chase;
      MoveTowards(t->Position(), runSpeed, dt);
    }
    return;
  }
  state = State::Patrol;
  alerted = alerted && targetAlive;
  if (patrolPoints.empty()) {
    Halt();
    return;
  }
  patrolIndex = std::clamp(patrolIndex, 0, static_cast<int>(patrolPoints.size()) - 1);
  GameObject* point = patrolPoints[patrolIndex].Get();
  // An empty reference is skipped like a reached point. The modulo closes the round: with 3
  // points, index 2 leads to 0.
  if (!point || glm::length(Flat(point->Position() - Object().Position())) <= waypointRadius) {
    patrolIndex = (patrolIndex + 1) % static_cast<int>(patrolPoints.size());
    return;
  }
  MoveTowards(point->Position(), walkSpeed, dt);
}

void NpcAI::MoveTowards(const Vec3& point, float speed, double dt) {
  if (auto* agent = GetComponent<NavAgent>()) {
    agent->speed = speed;
    agent->isStopped = false;
    if (agent->SetDestination(point)) return;
  }
  Vec3 dir = Flat(point - Object().Position());
  const float len = glm::length(dir);
  if (len < 1e-4f) return;
  dir /= len;
  Face(point, dt);
  // Capped at the distance left, so a long frame does not overshoot: 4.5 units per second over 0.1
  // s is 0.45, but only 0.2 if no more remains.
  const float step = std::min(speed * static_cast<float>(dt), len);
  if (auto* mover = GetComponent<CharacterMover>()) {
    verticalSpeed_ -= gravity * static_cast<float>(dt);
    mover->Move(dir * step + Vec3(0.0f, verticalSpeed_ * static_cast<float>(dt), 0.0f));
    if (mover->IsGrounded()) verticalSpeed_ = 0.0f;
  } else {
    Object().SetPosition(Object().Position() + dir * step);
  }
}

void NpcAI::Face(const Vec3& point, double dt) {
  const Vec3 dir = Flat(point - Object().Position());
  if (glm::length(dir) < 1e-4f) return;
  const Quat want = LookRotation(dir);
  const Quat have = Object().Rotation();
  const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(have) * want)));
  if (angle < 1e-3f) return;
  // Slerp takes a fraction, so the turn allowed this frame is divided by the angle left: 360
  // degrees per second over 0.05 s is 18, and with 90 to go t is 0.2. A turnSpeed of 0 or less
  // turns at once.
  const float t = turnSpeed <= 0.0f ? 1.0f : std::min(1.0f, turnSpeed * static_cast<float>(dt) / angle);
  Object().SetRotation(glm::slerp(have, want, t));
}

void NpcAI::Halt() {
  if (auto* agent = GetComponent<NavAgent>()) agent->ResetPath();
}

void NpcAI::Reflect(TypeBuilder<NpcAI>& b) {
  b.Field("patrolPoints", &NpcAI::patrolPoints)
      .Field("targetMarker", &NpcAI::targetMarker)
      .Field("walkSpeed", &NpcAI::walkSpeed)
      .Field("runSpeed", &NpcAI::runSpeed)
      .Field("sightRange", &NpcAI::sightRange)
      .Field("attackRange", &NpcAI::attackRange)
      .Field("fieldOfView", &NpcAI::fieldOfView)
      .Field("eyeHeight", &NpcAI::eyeHeight)
      .Field("turnSpeed", &NpcAI::turnSpeed)
      .Field("waypointRadius", &NpcAI::waypointRadius)
      .Field("gravity", &NpcAI::gravity)
      .Field("attack", &NpcAI::attack)
      .Field("target", &NpcAI::target)
      .Field("state", &NpcAI::state)
      .Field("alerted", &NpcAI::alerted)
      .Field("patrolIndex", &NpcAI::patrolIndex)
      .Op("Alert", &NpcAI::Alert);
}

}  // namespace hedgerow
