#pragma once
#include <functional>

namespace hedgerow {

class Component;
class Engine;

// Where the mission HUD reaches peers of other folders that it cannot name: the weapon inventory,
// the look component, the framework enemies' markers, the grenade panel and the menu's top panel.
// Each owner fills its slot (when its instance is created, or when its folder registers) and
// empties it when gone. An empty slot is an absent peer, whose step is skipped.
// Process-wide, main thread only.
struct MissionHudPeers {
  // PlayerWeapons (the component in SceneUIManager::player_weapons_script): isClaimingGun = true
  // and claimedGunIndex = gun.
  static inline std::function<void(Component& playerWeapons, int gun)> ClaimGun;
  // PlayerWeapons: its set-up (Start) run again at once, which equips a claimed gun.
  static inline std::function<void(Component& playerWeapons)> RunWeaponSetUp;
  // SmoothMouseLook (SceneUIManager::smoothMouseLook): XSensitivity = x, YSensitivity = y.
  static inline std::function<void(Component& look, float x, float y)> SetLookSensitivity;
  // Every framework enemy of the scene: its on-screen target marker switched off.
  static inline std::function<void(Engine&)> HideEnemyTargetMarkers;
  // The scene's active grenade panel: Give_1_Grenade.
  static inline std::function<void(Engine&)> Give_1_Grenade;
  // The menu's top panel: its coin display read again.
  static inline std::function<void(Engine&)> RefreshCoinDisplay;

  static void Clear();
};

}  // namespace hedgerow
