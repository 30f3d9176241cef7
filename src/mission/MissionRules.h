#pragma once
#include "platform/fps/FpsRules.h"

namespace hedgerow {

class ControlPanel;
class Engine;
class GameObject;

// The game's rules inside the first-person framework: what a shot does to each kind of target,
// when kills and head shots count and the mission ends, the player's armour and the revive
// offer, the pick-up button, the sniper's look while zoomed, auto fire under the crosshair, the
// grenade count, the hit-direction arrow and the sound setting. Holds no state of its own: what it
// keeps lives in the shared game state, the store and the scene's objects. Lives as long as the
// engine it was installed in (see InstallMissionRules).
class MissionRules : public FpsRules {
 public:
  // Layers the hit rules switch on.
  static constexpr int kCharacterLayer = 13;  // soldiers, framework characters, wandering civilians
  static constexpr int kFreeCivilianLayer = 26;
  static constexpr int kZombieLayer = 27;
  // Damage the game sets.
  static constexpr float kBodyHitDamage = 350.0f;  // zombies and free-mode civilians
  static constexpr float kHeadShotDamage = 1000.0f;
  // Player.
  static constexpr float kReviveBelowHealth = 20.0f;
  static constexpr float kArmourBarScale = 100.0f;  // armour points of a full bar
  static constexpr float kCrosshairReach = 1000.0f;

  explicit MissionRules(Engine& engine) : engine_(engine) {}

  bool CanPlaySound() override;

  void WeaponFirstFrame(WeaponBehavior& weapon) override;
  void WeaponFire(WeaponBehavior& weapon) override;
  void WeaponShot(WeaponBehavior& weapon) override;
  void HitObject(WeaponBehavior& weapon, const RaycastHit& hit, const Vec3& direction, bool isSecondCast) override;
  bool CrosshairCheck(WeaponBehavior& weapon) override;

  void CharacterDying(CharacterDamage& character) override;
  void CharacterRagdolled(CharacterDamage& character, GameObject* ragdoll) override;
  void CharacterRemoved(CharacterDamage& character) override;

  void PlayerFirstFrame(FPSPlayer& player) override;
  void PlayerDamage(FPSPlayer& player, float damage, GameObject* attacker, bool isMeleeAttack) override;
  void PlayerFrame(FPSPlayer& player) override;
  void PlayerDied(FPSPlayer& player) override;
  void ZoomChanged(FPSPlayer& player, ZoomChange change) override;

  void NpcShot(NPCAttack& attack) override;
  void WanderingDead(WanderingAI& wanderer) override;

 private:
  // The on-screen control panel of the running scene, if any.
  ControlPanel* Controls() const;
  void CharacterHit(WeaponBehavior& weapon, const RaycastHit& hit, const Vec3& direction);
  void HeadShotHit(WeaponBehavior& weapon, const RaycastHit& hit, const Vec3& direction);
  void ShowArmourBar(bool shown);
  void ShowPickButton(bool shown);

  Engine& engine_;
};

}  // namespace hedgerow
