#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class CharacterDamage;

// A body zone of a framework character: on a collider, it passes the hits it takes to the
// character's health scaled by `damageMultiplier` (a head zone may double them). One scene.
class DamageZone : public Component {
 public:
  float damageMultiplier = 1.0f;
  Ref<CharacterDamage> owner;  // found in the parents when empty

  void ApplyDamage(float damage, const Vec3& direction, const Vec3& attackerPosition, GameObject* attacker,
                   bool fromPlayer);
  CharacterDamage* Owner();

  static void Reflect(TypeBuilder<DamageZone>& b);
};

}  // namespace hedgerow
