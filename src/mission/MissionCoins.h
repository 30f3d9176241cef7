#pragma once

namespace hedgerow {

class SettingsStore;

// The two coin balances a mission credits: "Coins" of the progress store (through DataManager)
// and the classic menus' "totalCoins". Sums stop at the ends of the int range instead of wrapping
// round into a negative balance.
class MissionCoins {
 public:
  static int Add(int balance, int amount);
  // "totalCoins" += amount.
  static void CreditTotalCoins(SettingsStore& store, int amount);
  // DataManager's Coins += amount; skipped while the scene has no DataManager.
  static void CreditCoins(int amount);
};

}  // namespace hedgerow
