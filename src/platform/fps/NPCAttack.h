#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class FPSPlayer;

// A framework enemy's gun. FireOneShot runs FpsRules::NpcShot, then casts one ray from the muzzle
// towards the player's camera (or body), off by up to (1 - accuracy) × `maxSpread` degrees. A hit
// on one of the player's colliders hurts the player through that collider's DamageRelay when it
// has one, else through FPSPlayer::ApplyDamage with the shooter as attacker. Cover stops it.
class NPCAttack : public Component {
 public:
  float damage = 10.0f;
  float accuracy = 0.8f;    // 1: dead on
  float maxSpread = 10.0f;  // degrees at accuracy 0
  float range = 100.0f;
  float fireRate = 0.5f;   // least seconds between shots
  Ref<GameObject> muzzle;  // where shots start; this object raised by `eyeHeight` when empty
  float eyeHeight = 1.5f;
  Ref<GameObject> muzzleFlash;
  float muzzleFlashTime = 0.05f;
  Ref<GameObject> target;  // the scene's player when empty
  AudioClip fireSound;
  float fireVolume = 1.0f;

  // Outcome of the last shot.
  int shotsFired = 0;
  bool lastShotHitPlayer = false;
  double lastShotTime = -1000.0;

  // Shoots when `fireRate` allows it; returns whether it did.
  bool TryFire();
  void FireOneShot();
  GameObject* Shooter() const;  // the root of the enemy
  FPSPlayer* TargetPlayer() const;
  Vec3 Origin() const;
  Vec3 AimPoint() const;

  void Frame() override;

  static void Reflect(TypeBuilder<NPCAttack>& b);

 private:
  double flashUntil_ = -1.0;
};

}  // namespace hedgerow
