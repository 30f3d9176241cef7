/*
 * Flies a rocket by stepping its position and sweeping a ray ahead of each step. Launch sets
 * direction, speed, launcher's side and start time; FirstFrame calls it for a rocket that has not
 * been launched yet. The sweep, the trigger and contact callbacks and the lifetime check all end
 * in Detonate, where `hit` lets only the first of them take effect.
 */
#include "platform/vehicles/Rocket.h"

#include "platform/fps/Explosive.h"
#include "platform/fps/Fps.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

namespace hedgerow {

void Rocket::Launch(const Vec3& dir, float launchSpeed, GameObject* launcherRoot, GameObject* attacker,
                    bool fromPlayer) {
  // A direction of almost no length cannot be normalised without dividing by about zero, so the
  // object's own forward is used.
  direction = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Object().Forward();
  speed = launchSpeed;
  ignoreRoot = launcherRoot;
  Object().SetRotation(LookRotation(direction));
  if (auto* body = GetComponent<Rigidbody>()) {
    // It flies where it is put, not where gravity and contacts would take it.
    body->isKinematic = true;
    body->useGravity = false;
    body->velocity = Vec3(0.0f);
  }
  if (auto* explosive = GetComponent<Explosive>()) {
    explosive->attacker = attacker;
    explosive->fromPlayer = fromPlayer;
    explosive->ignoreRoot = launcherRoot;
  }
  launchedAt_ = GetTime().gameTime;
  launched_ = true;
}

void Rocket::FirstFrame() {
  // A rocket that was not launched by code still needs its start time and body set up; one that
  // was must not have its attacker replaced by null.
  if (!launched_) Launch(Object().Forward(), speed, ignoreRoot.Get(), nullptr, false);
}

bool Rocket::Ignored(const Collider& other) const {
  const GameObject& o = other.Object();
  if (other.IsTrigger()) return true;  // trigger zones are not things to hit
  if (&o == &Object() || o.IsChildOf(&Object())) return true;
  GameObject* side = ignoreRoot.Get();
  return side && (&o == side || o.IsChildOf(side));
}

void Rocket::PhysicsStep() {
  if (hit) return;
  // At speed 40 and a step of 0.02 seconds the ray covers 0.8 units.
  const float step = speed * static_cast<float>(GetTime().deltaTime);
  const Vec3 from = Object().Position();
  // Sweep the way of this step so a fast rocket cannot pass through a thin wall between steps.
  if (auto found = GetEngine().System<Fps>().Cast(from, direction, step, ignoreRoot.Get());
      found && !Ignored(*found->collider)) {
    // Moves to the hit point first, so Detonate runs with the rocket at the surface and not up to
    // a step short of it.
    Object().SetPosition(found->point);
    travelled += found->distance;
    Detonate();
    return;
  }
  const Vec3 to = from + direction * step;
  if (auto* body = GetComponent<Rigidbody>(); body && body->isKinematic && body->InWorld())
    body->MovePosition(to);
  else
    Object().SetPosition(to);
  travelled += step;
  if (GetTime().gameTime - launchedAt_ >= lifetime) Detonate();
}

void Rocket::TriggerEnter(Collider& other) {
  if (!hit && !Ignored(other)) Detonate();
}

void Rocket::ContactEnter(const Contact& contact) {
  if (!hit && contact.collider && !Ignored(*contact.collider)) Detonate();
}

void Rocket::Detonate() {
  if (hit) return;
  // Set before exploding, so a contact or trigger reported during Explode cannot set it off again.
  hit = true;
  if (auto* explosive = GetComponent<Explosive>())
    explosive->Explode();
  else
    GetEngine().Destroy(&Object());
}

void Rocket::Reflect(TypeBuilder<Rocket>& b) {
  b.Field("speed", &Rocket::speed)
      .Field("lifetime", &Rocket::lifetime)
      .Field("direction", &Rocket::direction)
      .Field("ignoreRoot", &Rocket::ignoreRoot)
      .Field("travelled", &Rocket::travelled)
      .Field("hit", &Rocket::hit)
      .Op("Detonate", &Rocket::Detonate);
}

}  // namespace hedgerow
