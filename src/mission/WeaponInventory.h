#pragma once

namespace hedgerow {

// The player's weapon inventory as the mission controller's weapon claim uses it; the controller
// reaches it as the component it holds in `player_weapons_script`. One scene.
class WeaponInventory {
 public:
  virtual ~WeaponInventory() = default;
  // The gun comes with the next set-up (isClaimingGun, claimedGunIndex).
  virtual void MarkClaimedGun(int gun) = 0;
  // The set-up run again at once, which equips a claimed gun.
  virtual void RunWeaponSetUp() = 0;
};

}  // namespace hedgerow
