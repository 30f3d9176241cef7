/*
 * Turns pushes on a body into changes of its motion. Force and Acceleration add to accumulators
 * kept as accelerations until the next physics step, while Impulse and VelocityChange alter the
 * velocities at once. Mass and inertia are divided out during the call, so changing the mass
 * afterwards does not rescale a push already made.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hedgerow {

void Rigidbody::Activated() { GetEngine().System<PhysicsWorld>().Add(*this); }

void Rigidbody::Deactivated() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      force_ += force / SafeMass();
      break;
    case ForceMode::Acceleration:
      force_ += force;
      break;
    case ForceMode::Impulse:
      velocity += force / SafeMass();
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic || freezeRotation) return;
  float inertia = Inertia();
  switch (mode) {
    case ForceMode::Force:
      angularForce_ += torque / inertia;
      break;
    case ForceMode::Acceleration:
      angularForce_ += torque;
      break;
    case ForceMode::Impulse:
      angularVelocity += torque / inertia;
      break;
    case ForceMode::VelocityChange:
      angularVelocity += torque;
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm starts at the object's position, so a force whose line passes through it adds no
  // turn.
  AddTorque(glm::cross(point - Object().Position(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vec3 at = Object().Position();
  float dist = glm::length(at - position);
  if (radius > 0.0f && dist > radius) return;
  // Fading uses the true distance, not the lowered centre: force 10, radius 4 and distance 1 give
  // 10 * 0.75 = 7.5.
  float scale = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
  Vec3 away = at - (position - Vec3(0.0f, upwardsModifier, 0.0f));
  float len = glm::length(away);
  Vec3 dir = len > 1e-6f ? away / len : Vec3(0.0f, 1.0f, 0.0f);
  AddForce(dir * (force * scale), mode);
}

void Rigidbody::MovePosition(const Vec3& position) { movePosition_ = position; }
void Rigidbody::MoveRotation(const Quat& rotation) { moveRotation_ = glm::normalize(rotation); }

float Rigidbody::Inertia() const {
  float r = 0.5f;
  bool any = false;
  Bounds all;
  for (Collider* c : Object().GetComponentsInChildren<Collider>()) {
    // A child with a body of its own must not widen this one.
    if (c->AttachedRigidbody() != this) continue;
    Bounds b = c->WorldBounds();
    if (!any)
      all = b;
    else
      all.Encapsulate(b);
    any = true;
  }
  if (any) {
    Vec3 e = all.Extents();
    // The floor keeps the inertia above zero, since AddTorque divides by it. With mass 2 and r 0.5
    // the result is 0.4 * 2 * 0.25 = 0.2.
    r = std::max(0.05f, std::max(e.x, std::max(e.y, e.z)));
  }
  return 0.4f * SafeMass() * r * r;
}

}  // namespace hedgerow
