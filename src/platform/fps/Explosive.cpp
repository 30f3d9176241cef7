/*
 * Runs an explosion from trigger to clean-up. The fuse check in Frame, a contact or a direct call
 * all end in Explode, where the `exploded` flag lets one call through. Explode first gathers the
 * colliders in range and sorts them into characters, players and bodies, and then applies the
 * effects: damage, impulses, the rules' hook, and last the visual effect, the sound and its own
 * removal.
 */
#include "platform/fps/Explosive.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/fps/CharacterDamage.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hedgerow {

// Set fuseTime before the first frame: the end time is computed once here, and Frame compares
// against that stored value.
void Explosive::FirstFrame() {
  if (fuseTime > 0.0f) fuseEnd_ = GetTime().gameTime + fuseTime;
}

void Explosive::Frame() {
  if (!exploded && fuseTime > 0.0f && GetTime().gameTime >= fuseEnd_) Explode();
}

void Explosive::ContactEnter(const Contact& contact) {
  if (!explodeOnContact || exploded || !contact.otherObject) return;
  GameObject* ignore = ignoreRoot.Get();
  if (ignore && (contact.otherObject == ignore || contact.otherObject->IsChildOf(ignore))) return;
  Explode();
}

void Explosive::Explode() {
  if (exploded) return;
  // Set before any damage or hook runs, so a call that comes back into Explode from one of them
  // returns at once.
  exploded = true;
  Engine& engine = GetEngine();
  Fps& fps = engine.System<Fps>();
  const Vec3 center = Object().Position();
  GameObject* credit = attacker.Get();

  struct Struck {
    Collider* collider;
    float damage;
  };
  std::vector<Struck> struck;
  // Each character and player is hurt once, by the blast at its nearest collider; kept in the
  // order found so that a run replays the same.
  std::vector<std::pair<CharacterDamage*, float>> characters;
  std::vector<std::pair<FPSPlayer*, float>> players;
  // Keeps the largest amount per key: colliders giving 40, 70 and 55 for one character leave a
  // single entry of 70.
  auto raise = [](auto& list, auto* key, float amount) {
    for (auto& [k, best] : list)
      if (k == key) {
        best = std::max(best, amount);
        return;
      }
    list.emplace_back(key, amount);
  };
  std::vector<Rigidbody*> bodies;
  for (Collider* c : engine.System<PhysicsWorld>().OverlapSphere(center, radius)) {
    GameObject& o = c->Object();
    if (&o == &Object() || o.IsChildOf(&Object())) continue;
    const float distance = glm::length(c->ClosestPoint(center) - center);
    // With damage 100 and radius 5, a collider 2 away takes 100 * (1 - 2/5) = 60. A radius of 0
    // would divide by zero, so it gives full damage instead.
    const float amount = radius > 0.0f ? damage * Clamp01(1.0f - distance / radius) : damage;
    struck.push_back({c, amount});
    if (auto* health = o.GetComponentInParent<CharacterDamage>())
      raise(characters, health, amount);
    else if (auto* player = o.GetComponentInParent<FPSPlayer>(); player && hurtsPlayer)
      raise(players, player, amount);
    // A body with several colliders is listed once, otherwise it would get the impulse once per
    // collider.
    if (Rigidbody* body = c->AttachedRigidbody();
        body && !body->isKinematic && std::find(bodies.begin(), bodies.end(), body) == bodies.end())
      bodies.push_back(body);
  }
  for (auto& [health, amount] : characters) {
    Vec3 away = health->Object().Position() - center;
    // A character standing exactly at the center has no direction to normalize, so it is pushed
    // straight up.
    health->ApplyDamage(amount, glm::length(away) > 1e-4f ? glm::normalize(away) : Vec3(0, 1, 0), center, credit,
                        fromPlayer);
  }
  for (auto& [player, amount] : players) player->ApplyDamage(amount, credit, false);
  for (Rigidbody* body : bodies) body->AddExplosionForce(force, center, radius, 0.0f, ForceMode::Impulse);
  // Works per collider, not per character: one with three colliders in range is reported three
  // times, each with its own amount, and a player spared by `hurtsPlayer` is reported too.
  for (auto& s : struck) fps.Rules().ExplosionHit(*s.collider, s.damage, center, credit);

  if (!explosionEffect.Empty())
    if (GameObject* effect = engine.Instantiate(explosionEffect, center, Object().Rotation()))
      engine.Destroy(effect, effectLifetime);
  fps.PlaySoundAt(explosionSound, center);
  engine.Destroy(&Object());
}

void Explosive::Reflect(TypeBuilder<Explosive>& b) {
  b.Field("damage", &Explosive::damage)
      .Field("radius", &Explosive::radius)
      .Field("force", &Explosive::force)
      .Field("fuseTime", &Explosive::fuseTime)
      .Field("explodeOnContact", &Explosive::explodeOnContact)
      .Field("hurtsPlayer", &Explosive::hurtsPlayer)
      .Field("explosionEffect", &Explosive::explosionEffect)
      .Field("effectLifetime", &Explosive::effectLifetime)
      .Field("explosionSound", &Explosive::explosionSound)
      .Field("attacker", &Explosive::attacker)
      .Field("fromPlayer", &Explosive::fromPlayer)
      .Field("exploded", &Explosive::exploded)
      .Field("ignoreRoot", &Explosive::ignoreRoot)
      .Op("Explode", &Explosive::Explode);
}

}  // namespace hedgerow
