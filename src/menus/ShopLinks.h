#pragma once

namespace hedgerow {

// How the gun screen and the equipment panels reach their peers in the menu scene: the top bar,
// the gun screen's not-enough-coins pop-up and the shop sounds. A peer absent from the running
// scene is skipped.
class ShopLinks {
 public:
  // The top bar shows the coin balance again after a purchase.
  static void RefreshTopBar();
  // The gun screen's notEnoughCoinsPanel, which the armour and grenade panels share.
  static void ShowNotEnoughCoins();
  static void PlayMaxedOut();
};

}  // namespace hedgerow
