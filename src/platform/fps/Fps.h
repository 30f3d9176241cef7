#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/fps/FpsRules.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace hedgerow {

class CharacterDamage;
class FPSPlayer;

// The first-person framework's engine-wide part: the installed game rules, the live player and
// characters, the framework's ray casts and its one way to play a sound. Lives as long as the
// engine, so rules installed once survive scene changes; the registrations belong to one scene.
class Fps : public EngineSystem {
 public:
  explicit Fps(Engine& engine);

  // Installs the game's rules (null: back to the plain defaults).
  void SetRules(std::shared_ptr<FpsRules> rules);
  FpsRules& Rules() { return rules_ ? *rules_ : defaults_; }
  // The rules installed with SetRules (null while the defaults are in force), so a wrapper can
  // pass its hooks on to them.
  const std::shared_ptr<FpsRules>& InstalledRules() const { return rules_; }

  // The active player (the last one activated); null when none.
  FPSPlayer* Player() const;
  // The object tagged "MainCamera", if any.
  GameObject* MainCamera() const;
  // Live framework characters, in the order they were activated.
  std::vector<CharacterDamage*> Characters() const;

  // The nearest solid hit along the ray that is not part of `ignoreRoot`'s hierarchy.
  std::optional<RaycastHit> Cast(const Vec3& origin, const Vec3& direction, float distance,
                                 const GameObject* ignoreRoot = nullptr, uint32_t layerMask = kAllLayers) const;

  // `direction` turned by a random angle of up to `degrees`, spread evenly over the cone's
  // cross-section (drawn from the engine's random source).
  Vec3 SpreadDirection(const Vec3& direction, float degrees) const;

  // Every framework sound goes through these: nothing plays when the rules' CanPlaySound is false
  // or the clip is empty. On the object's AudioSource when it has an active one, else at its
  // position. Returns whether the sound was started.
  bool PlaySound(const AudioClip& clip, GameObject& at, float volume = 1.0f);
  bool PlaySoundAt(const AudioClip& clip, const Vec3& position, float volume = 1.0f);

  // Registration by the components themselves.
  void AddPlayer(FPSPlayer& player);
  void RemovePlayer(FPSPlayer& player);
  void AddCharacter(CharacterDamage& character);
  void RemoveCharacter(CharacterDamage& character);

  void SceneUnloaded() override;

 private:
  Engine& engine_;
  FpsRules defaults_;
  std::shared_ptr<FpsRules> rules_;
  std::vector<Ref<FPSPlayer>> players_;
  std::vector<Ref<CharacterDamage>> characters_;
  mutable std::vector<RaycastHit> hits_;  // Cast's list, kept so a steady cast allocates nothing
};

}  // namespace hedgerow
