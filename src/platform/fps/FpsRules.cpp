/*
 * Supplies the plain outcome of weapon hits, player damage and relayed damage for games that do
 * not override them.
 */
#include "platform/fps/FpsRules.h"

#include "platform/fps/CharacterDamage.h"
#include "platform/fps/DamageRelay.h"
#include "platform/fps/DamageZone.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/WanderingAI.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/physics/Collider.h"

namespace hedgerow {

void FpsRules::HitObject(WeaponBehavior& weapon, const RaycastHit& hit, const Vec3& direction, bool /*isSecondCast*/) {
  if (!hit.object) return;
  if (hit.object->GetComponent<DamageZone>()) return;  // the zone passed it on already
  if (auto* health = hit.object->GetComponentInParent<CharacterDamage>()) {
    health->ApplyDamage(weapon.damageAmt, direction, weapon.AimOrigin(), weapon.playerObj.Get(), true);
    return;
  }
  // Reached only when no CharacterDamage was found in the parents, so a wanderer with health loses
  // health instead of dying at once.
  if (auto* wanderer = hit.object->GetComponentInParent<WanderingAI>()) wanderer->Dead();
}

void FpsRules::PlayerDamage(FPSPlayer& player, float damage, GameObject* /*attacker*/, bool /*isMeleeAttack*/) {
  // May go below 0; FPSPlayer::ApplyDamage checks afterwards and calls Die.
  player.hitPoints -= damage;
}

void FpsRules::RelayDamage(DamageRelay& relay, float damage) {
  // Comes back through PlayerDamage, so overridden damage rules also apply to relayed hits.
  if (FPSPlayer* player = relay.Player()) player->ApplyDamage(damage, nullptr, false);
}

}  // namespace hedgerow
