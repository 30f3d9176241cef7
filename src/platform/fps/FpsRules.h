#pragma once
#include "platform/engine/Math.h"
#include "platform/fps/ZoomChange.h"
#include "platform/physics/RaycastHit.h"

namespace hedgerow {

class CharacterDamage;
class Collider;
class DamageRelay;
class FPSPlayer;
class GameObject;
class NPCAttack;
class WanderingAI;
class WeaponBehavior;

// The points where a game's rules attach to the first-person framework. The framework calls these
// at fixed moments; each default is the plain behaviour of a framework without game rules. A game
// installs its own subclass with Fps::SetRules. Every hook runs on the main thread inside a frame.
class FpsRules {
 public:
  virtual ~FpsRules() = default;

  // Asked before every sound the framework plays (weapons, hits, hit marker, deaths, enemy fire,
  // player pain, explosions, pick-ups). False silences it.
  virtual bool CanPlaySound() { return true; }

  // --- Weapons ---
  // A weapon's first frame, after it resolved its player and camera.
  virtual void WeaponFirstFrame(WeaponBehavior& /*weapon*/) {}
  // Each trigger pull (WeaponBehavior::Fire), before the weapon decides whether a shot can go.
  virtual void WeaponFire(WeaponBehavior& /*weapon*/) {}
  // Each shot (WeaponBehavior::FireOneShot), after its ammunition was taken and its rays resolved.
  virtual void WeaponShot(WeaponBehavior& /*weapon*/) {}
  // Each ray hit of the player's shot, after the framework worked out `weapon.damageAmt`, pushed
  // the body that was hit and passed damage through a body-zone relay (DamageZone) on the hit
  // collider. `isSecondCast` marks the ray that went on through a body.
  // Default: damage a CharacterDamage of the hit (unless a body zone took it already); a
  // WanderingAI without health dies.
  virtual void HitObject(WeaponBehavior& weapon, const RaycastHit& hit, const Vec3& direction, bool isSecondCast);
  // After each frame's updates, for every active weapon. Return true to skip the rest of the
  // weapon's after-frame work (the crosshair colour) for this frame.
  virtual bool CrosshairCheck(WeaponBehavior& /*weapon*/) { return false; }
  // A thrown weapon (grenade): the throw input was let go / the projectile left the hand.
  virtual void ThrowReleased(WeaponBehavior& /*weapon*/) {}
  virtual void Thrown(WeaponBehavior& /*weapon*/) {}

  // --- Framework characters (CharacterDamage::Die, in this order) ---
  // 1. Before the ragdoll replaces the character.
  virtual void CharacterDying(CharacterDamage& /*character*/) {}
  // 2. After the ragdoll was spawned and pushed (null without one); the death sound plays next.
  virtual void CharacterRagdolled(CharacterDamage& /*character*/, GameObject* /*ragdoll*/) {}
  // 3. After the character was unregistered and its removal ordered (the object lives until the
  //    end of the frame).
  virtual void CharacterRemoved(CharacterDamage& /*character*/) {}

  // --- The player ---
  virtual void PlayerFirstFrame(FPSPlayer& /*player*/) {}
  // How much of a hit reaches the player. `damage` is the framework's amount. Default:
  // hitPoints -= damage. The framework then plays the pain sound and calls Die at 0 or less.
  virtual void PlayerDamage(FPSPlayer& player, float damage, GameObject* attacker, bool isMeleeAttack);
  // Every frame, after the framework's own player work (zoom, object in front, pick-up).
  virtual void PlayerFrame(FPSPlayer& /*player*/) {}
  // After the framework's death: death sound and the body stopped.
  virtual void PlayerDied(FPSPlayer& /*player*/) {}
  // The zoom state changed; `player.zoomed` already holds the new state.
  virtual void ZoomChanged(FPSPlayer& /*player*/, ZoomChange /*change*/) {}

  // --- Other characters ---
  // Each framework enemy shot (NPCAttack::FireOneShot), before the framework resolves it.
  virtual void NpcShot(NPCAttack& /*attack*/) {}
  // WanderingAI::Dead, after the wanderer stopped walking.
  virtual void WanderingDead(WanderingAI& /*wanderer*/) {}
  // The player's damage relay was hit. Default: FPSPlayer::ApplyDamage(damage, no attacker, not melee).
  virtual void RelayDamage(DamageRelay& relay, float damage);
  // Each collider inside an explosion, after the framework damaged health components and pushed
  // bodies; `damage` is what the blast does at that collider.
  virtual void ExplosionHit(Collider& /*collider*/, float /*damage*/, const Vec3& /*center*/,
                            GameObject* /*attacker*/) {}
};

}  // namespace hedgerow
