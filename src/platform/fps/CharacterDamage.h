#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// The health of a framework character (enemy, companion, civilian). On its root object; body-zone
// relays (DamageZone) on its colliders pass their hits here. One scene.
//
// Die, in this order: FpsRules::CharacterDying; the `deadReplacement` ragdoll is spawned at the
// character's place (children of the same name take the character's poses) and its bodies are
// pushed along the last attack; FpsRules::CharacterRagdolled; the death sound at its position;
// the character is unregistered and destroyed; FpsRules::CharacterRemoved.
class CharacterDamage : public Component {
 public:
  float hitPoints = 100.0f;
  TemplateRef deadReplacement;  // the ragdoll; none: the body just goes
  AudioClip deathSound;
  float ragdollForce = 3.0f;     // impulse along the last attack's direction
  float ragdollLifetime = 0.0f;  // seconds before the ragdoll is removed; 0: it stays
  bool dead = false;

  // Last attack, for the ragdoll's push and the AI's alarm.
  Vec3 attackDir{0.0f, 0.0f, 1.0f};
  Vec3 attackerPos{0.0f};
  Ref<GameObject> attacker;
  bool lastHitFromPlayer = false;
  Ref<GameObject> ragdoll;  // the spawned ragdoll, once dead

  // Takes `damage` off hitPoints (nothing once dead) and alerts the character's AI; dies at 0 or less.
  void ApplyDamage(float damage, const Vec3& direction, const Vec3& attackerPosition, GameObject* attacker,
                   bool fromPlayer);
  void Die();

  void Activated() override;
  void Deactivated() override;

  static void Reflect(TypeBuilder<CharacterDamage>& b);

 private:
  void PoseLike(GameObject& ragdollRoot) const;
};

}  // namespace hedgerow
