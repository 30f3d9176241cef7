#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/fps/FpsInput.h"

namespace hedgerow {

class CameraController;
class CharacterWalker;
class Image;
class IronSights;
class WeaponBehavior;

// The player of the first-person framework: health, armour values the game's rules use, zoom,
// the object in front and pick-ups. Sits on the player's root object next to a CharacterMover and
// a CharacterWalker. One scene.
//
// Each frame: the zoom input is turned into `zoomed` (a press toggles; letting go after
// `zoomDelay` of holding ends it; moving prone ends it), the object in front is found, a use press
// on a "Usable" object picks it up or grabs it, then FpsRules::PlayerFrame runs.
class FPSPlayer : public Component {
 public:
  float hitPoints = 100.0f;
  float maximumHitPoints = 100.0f;
  float armorBaseHealth = 50.0f;  // the game's armour rules scale it
  float armorHealth = 0.0f;
  bool invulnerable = false;  // set by the game while armour holds
  bool autoFire = false;      // the game fires at what the crosshair rests on
  bool zoomed = false;
  bool restarting = false;     // set on death: the player no longer acts
  float zoomDelay = 0.4f;      // seconds a zoom press must be held to act as a hold
  float reachDistance = 2.5f;  // how far "in front" reaches for pick-ups
  FpsInput input;

  Ref<WeaponBehavior> currentWeapon;  // the weapon in hand (set by the weapon inventory)
  Ref<GameObject> cameraObj;          // the aiming camera; the main camera when empty
  Ref<CharacterWalker> walker;        // found on this object when empty
  Ref<IronSights> ironSights;         // found under the player or the camera when empty
  Ref<GameObject> zoomImage;          // scope overlay, shown while zoomed with a scoped weapon
  Ref<Component> lookAtComponent;     // the game's guidance arrow; the framework does not use it
  Ref<Image> crosshair;               // tinted by the weapons' crosshair check
  Color crosshairColor{1, 1, 1, 1};
  Color crosshairTargetColor{1, 0, 0, 1};
  TemplateRef ammoGuiObj;  // the ammunition display, spawned by the weapon inventory
  AudioClip painSound;
  AudioClip deathSound;
  float painVolume = 1.0f;

  // Read-only state, refreshed every frame.
  Ref<GameObject> objectInFront;  // the nearest collider's object within reach, straight ahead
  Ref<GameObject> heldObject;     // a grabbed "Usable" body without a Pickup
  bool dead = false;

  // The player is hurt. Ignored once dead or restarting. The rules decide what reaches hitPoints;
  // the pain sound plays, and at 0 or less the player dies.
  void ApplyDamage(float damage, GameObject* attacker, bool isMeleeAttack);
  // Death sound, the body stops (walker and held object released), restarting, then the rules.
  void Die();
  // Ray from the camera straight ahead within reachDistance; null when nothing is there.
  GameObject* FindObjectInFront() const;
  GameObject* Camera() const;
  // The attacker of the last hit (empty for relayed or anonymous damage) and when it happened.
  GameObject* LastAttacker() const { return lastAttacker_.Get(); }
  double LastDamageTime() const { return lastDamageTime_; }

  void Activated() override;
  void Deactivated() override;
  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<FPSPlayer>& b);

 private:
  void UpdateZoom();
  void SetZoom(bool on);
  void UpdateUse();
  void UpdateHeldObject();

  bool zoomWasHeld_ = false;
  double zoomPressTime_ = 0.0;
  bool useWasHeld_ = false;
  Ref<GameObject> lastAttacker_;
  double lastDamageTime_ = -1.0;
};

}  // namespace hedgerow
