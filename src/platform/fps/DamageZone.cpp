/*
 * Turns a hit on one collider into scaled damage on the character above it. Owner() searches the
 * parents while `owner` is empty and keeps what it finds; with no character there, ApplyDamage
 * drops the hit.
 */
#include "platform/fps/DamageZone.h"

#include "platform/fps/CharacterDamage.h"

namespace hedgerow {

CharacterDamage* DamageZone::Owner() {
  if (!owner) owner = Object().GetComponentInParent<CharacterDamage>();
  return owner.Get();
}

void DamageZone::ApplyDamage(float damage, const Vec3& direction, const Vec3& attackerPosition, GameObject* attacker,
                             bool fromPlayer) {
  if (CharacterDamage* health = Owner())
    health->ApplyDamage(damage * damageMultiplier, direction, attackerPosition, attacker, fromPlayer);
}

void DamageZone::Reflect(TypeBuilder<DamageZone>& b) {
  b.Field("damageMultiplier", &DamageZone::damageMultiplier).Field("owner", &DamageZone::owner);
}

}  // namespace hedgerow
