#pragma once
#include <functional>

namespace hedgerow {

class Engine;
class GameObject;
class Image;

// Where the shot rules reach peers of other folders that they cannot name: the on-screen control
// panel (PlayerControls_ViewPresenter), the zombie cover mode (ZombiesHandler), the zombies
// (ZombieController) and the free-mode civilians (FreeModeCivilians). Each owner fills its slots
// when its folder registers its components (or when its instance is created) and empties them when
// gone. An empty slot, or one that finds nothing, is an absent peer: its step is skipped.
// Process-wide, main thread only.
struct ShotPeers {
  // The control panel of the running scene: its `armorFillImage`, whose parent object is the
  // armour bar the rules show and hide. Null when there is none.
  static inline std::function<Image*(Engine&)> ArmorFillImage;
  // The control panel's `pickButton` and `grenadeButton`. Null when there is none.
  static inline std::function<GameObject*(Engine&)> PickButton;
  static inline std::function<GameObject*(Engine&)> GrenadeButton;

  // ZombiesHandler.instance->ActiveNextCover(), when a live handler exists.
  static inline std::function<void(Engine&)> ActiveNextCover;

  // ApplyDamage(damage) on the zombie (ZombieController) that sits on `hit` or among its parents;
  // false when there is none.
  static inline std::function<bool(GameObject& hit, float damage)> DamageZombie;
  // Switches off the zombie's two movement components after a head shot: the one among the
  // parents of `head` and the one on `head` itself.
  static inline std::function<void(GameObject& head)> StopZombie;
  // ApplyDamage(damage) on the free-mode civilian (FreeModeCivilians) that sits on `hit` or among
  // its parents; false when there is none.
  static inline std::function<bool(GameObject& hit, float damage)> DamageCivilian;

  static void Clear();
};

}  // namespace hedgerow
