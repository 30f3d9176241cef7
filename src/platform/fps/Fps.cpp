/*
 * Holds what the framework's components share: the game's rules, the registered players and
 * characters, ray casts and sound. Components add and remove themselves; the lists hold references
 * that can become empty, so readers skip empty entries and each add or remove sweeps them out. A
 * scene unload clears both lists but leaves the rules installed.
 */
#include "platform/fps/Fps.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace hedgerow {

Fps::Fps(Engine& engine) : engine_(engine) {}

void Fps::SetRules(std::shared_ptr<FpsRules> rules) { rules_ = std::move(rules); }

FPSPlayer* Fps::Player() const {
  // Searches from the newest registration back, so a disabled newest player gives way to the one
  // before it.
  for (auto it = players_.rbegin(); it != players_.rend(); ++it)
    if (FPSPlayer* p = it->Get(); p && p->IsActiveAndEnabled()) return p;
  return nullptr;
}

GameObject* Fps::MainCamera() const { return engine_.FindWithTag("MainCamera"); }

std::vector<CharacterDamage*> Fps::Characters() const {
  std::vector<CharacterDamage*> out;
  for (auto& c : characters_)
    if (CharacterDamage* d = c.Get()) out.push_back(d);
  return out;
}

std::optional<RaycastHit> Fps::Cast(const Vec3& origin, const Vec3& direction, float distance,
                                    const GameObject* ignoreRoot, uint32_t layerMask) const {
  if (glm::length(direction) < 1e-6f || distance <= 0.0f) return std::nullopt;
  const auto& world = engine_.System<PhysicsWorld>();
  if (!ignoreRoot) return world.Raycast(origin, direction, distance, layerMask);
  // The shooter's own colliders may lie along the ray (a relay collider, a held gun): skip them.
  world.RaycastAll(origin, direction, distance, layerMask, TriggerQuery::Ignore, hits_);
  // Takes the first hit outside the hierarchy, which is the nearest one only while hits_ is
  // ordered by distance. It is returned by value because the next cast reuses the list.
  for (const RaycastHit& hit : hits_)
    if (hit.object != ignoreRoot && !hit.object->IsChildOf(ignoreRoot)) return hit;
  return std::nullopt;
}

Vec3 Fps::SpreadDirection(const Vec3& direction, float degrees) const {
  if (glm::length(direction) < 1e-6f) return direction;
  Vec3 dir = glm::normalize(direction);
  if (degrees <= 0.0f) return dir;
  Random& random = engine_.GetRandom();
  // The square root evens out the spread: half the angle covers a quarter of the area, so a random
  // value of 0.25 with 4 degrees gives 2 degrees. Without it shots would bunch at the center.
  const float angle = glm::radians(degrees) * std::sqrt(random.Value());
  const float phi = random.Range(0.0f, glm::two_pi<float>());
  Vec3 right = glm::cross(Vec3(0, 1, 0), dir);
  // Aiming straight up or down makes the cross product vanish, and normalizing it would fail, so
  // the x axis stands in.
  if (glm::length(right) < 1e-4f) right = Vec3(1, 0, 0);
  right = glm::normalize(right);
  const Vec3 up = glm::cross(dir, right);
  return glm::normalize(dir + std::tan(angle) * (std::cos(phi) * right + std::sin(phi) * up));
}

bool Fps::PlaySound(const AudioClip& clip, GameObject& at, float volume) {
  if (clip.Empty() || !Rules().CanPlaySound()) return false;
  // A missing or inactive source falls back to a sound at the object's position, which does not
  // follow the object afterwards.
  if (auto* source = at.GetComponent<AudioSource>(); source && source->IsActiveAndEnabled()) {
    source->PlayOneShot(clip, volume);
    return true;
  }
  engine_.System<Audio>().PlayClipAtPoint(clip, at.Position(), volume);
  return true;
}

bool Fps::PlaySoundAt(const AudioClip& clip, const Vec3& position, float volume) {
  if (clip.Empty() || !Rules().CanPlaySound()) return false;
  engine_.System<Audio>().PlayClipAtPoint(clip, position, volume);
  return true;
}

void Fps::AddPlayer(FPSPlayer& player) {
  // Removing first prevents duplicates and moves a reactivated player to the end, where Player()
  // looks first.
  RemovePlayer(player);
  players_.emplace_back(&player);
}

void Fps::RemovePlayer(FPSPlayer& player) {
  std::erase_if(players_, [&](const Ref<FPSPlayer>& p) { return !p || p.Get() == &player; });
}

void Fps::AddCharacter(CharacterDamage& character) {
  RemoveCharacter(character);
  characters_.emplace_back(&character);
}

void Fps::RemoveCharacter(CharacterDamage& character) {
  std::erase_if(characters_, [&](const Ref<CharacterDamage>& c) { return !c || c.Get() == &character; });
}

void Fps::SceneUnloaded() {
  players_.clear();
  characters_.clear();
}

}  // namespace hedgerow
