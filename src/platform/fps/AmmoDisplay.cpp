/*
 * When the frame's updates are done, turns the state of the current player's weapon into a string,
 * kept in `shown` and copied to the label if there is one.
 */
#include "platform/fps/AmmoDisplay.h"

#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/ui/Text.h"

namespace hedgerow {

void AmmoDisplay::AfterFrame() {
  if (!label) label = Object().GetComponentInChildren<Text>(true);
  FPSPlayer* player = GetEngine().System<Fps>().Player();
  WeaponBehavior* weapon = player ? player->currentWeapon.Get() : nullptr;
  // With a clip, 7 loaded and 90 spare read "7 / 90"; with bulletsPerClip 0, just "90".
  if (!weapon)
    shown.clear();
  else if (weapon->bulletsPerClip > 0)
    shown = std::to_string(weapon->bulletsLeft) + " / " + std::to_string(weapon->ammo);
  else
    shown = std::to_string(weapon->ammo);
  if (label) label->text = shown;
}

void AmmoDisplay::Reflect(TypeBuilder<AmmoDisplay>& b) {
  b.Field("label", &AmmoDisplay::label).Field("shown", &AmmoDisplay::shown);
}

}  // namespace hedgerow
