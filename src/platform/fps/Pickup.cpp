/*
 * Gives the player an item's health and ammunition, runs its bound operations and then destroys
 * the item unless it is to be kept.
 */
#include "platform/fps/Pickup.h"

#include <algorithm>

#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/WeaponBehavior.h"

namespace hedgerow {

bool Pickup::PickUp(FPSPlayer& player) {
  if (taken) return false;
  // Set before the bindings run, so one that calls PickUp again gets false. A kept item is not
  // marked and can be used repeatedly.
  taken = !keep;
  if (healthAmount > 0.0f) player.hitPoints = std::min(player.maximumHitPoints, player.hitPoints + healthAmount);
  if (ammoAmount > 0)
    if (WeaponBehavior* weapon = player.currentWeapon.Get())
      weapon->ammo = std::min(weapon->maxAmmo, weapon->ammo + ammoAmount);
  for (auto& binding : onPickedUp) binding.Invoke();
  GetEngine().System<Fps>().PlaySound(pickupSound, player.Object());
  if (!keep) GetEngine().Destroy(&Object());
  return true;
}

void Pickup::Reflect(TypeBuilder<Pickup>& b) {
  b.Field("healthAmount", &Pickup::healthAmount)
      .Field("ammoAmount", &Pickup::ammoAmount)
      .Field("onPickedUp", &Pickup::onPickedUp)
      .Field("pickupSound", &Pickup::pickupSound)
      .Field("keep", &Pickup::keep)
      .Field("taken", &Pickup::taken);
}

}  // namespace hedgerow
