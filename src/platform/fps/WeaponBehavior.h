#pragma once
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/physics/RaycastHit.h"

namespace hedgerow {

class FPSPlayer;
class IronSights;
class Light;
class Renderer;
class RocketLauncher;

// One weapon of the player, on its own object under the weapons holder. One scene.
//
// Firing. Fire is a trigger pull: FpsRules::WeaponFire, then a shot when the weapon is ready (not
// reloading, `fireRate` seconds since the last shot, ammunition in the clip; an empty clip with
// spare ammunition reloads). Held fire pulls every frame (automatic), or only on the press with
// `semiAuto`. FireOneShot takes one round and, per pellet, casts up to two rays from the camera:
// the first along the aim (spread by `shotSpread`, or `zoomSpread` while zoomed) over `range`; if
// it stopped in a body (a character's collider, or a layer in `penetrableLayers`), a second one
// goes on from there through `penetrationDepth`. Cover stops the first ray and so the shot. Every
// ray hit goes through HitObject. A weapon carrying a rocket launcher (`weapon`) launches a rocket
// instead of casting rays; one with a `projectile` template throws it.
//
// Ammunition: `bulletsLeft` in the clip of `bulletsPerClip`, `ammo` spare (up to `maxAmmo`). With
// `bulletsPerClip` 0 there is no clip and each shot takes from `ammo` (grenades). Reloading is the
// routine "Reload": in one go over `reloadTime` when `bulletsToReload` is at least
// `bulletsPerClip`, else `bulletsToReload` rounds every `reloadTime` until full; it counts game
// time, so it stands still at time scale 0.
class WeaponBehavior : public Component {
 public:
  // Inventory
  bool haveWeapon = false;
  bool cycleSelect = true;
  bool droppable = true;
  bool addsToTotalWeaps = true;
  bool dropWillDupe = false;
  int weaponNumber = 0;
  TemplateRef weaponDropObj;
  bool isOffhandThrow = false;
  bool sprintState = false;
  bool PistolSprintAnim = false;
  bool verticalWeapon = false;
  bool shooting = false;  // the trigger is held and the weapon fires

  // Ammunition
  int bulletsLeft = 30;
  int bulletsPerClip = 30;
  int bulletsToReload = 30;
  int bulletsReloaded = 0;  // rounds put in by the reload under way
  int ammo = 90;
  int maxAmmo = 240;
  float reloadTime = 1.5f;
  bool autoReload = true;  // pulling the trigger on an empty clip reloads
  bool reloading = false;

  // Firing
  float fireRate = 0.1f;  // seconds between shots
  bool semiAuto = false;
  float damage = 25.0f;
  float range = 200.0f;
  float force = 2.0f;  // impulse on a body that is hit
  int projectileCount = 1;
  float shotSpread = 1.0f;  // degrees
  float zoomSpread = 0.1f;
  float penetrationDepth = 1.5f;
  float penetrationDamageFactor = 0.5f;  // share of the damage the second ray does
  std::vector<int> penetrableLayers;
  float readyTime = 0.3f;  // after InitializeWeapon, before the first shot
  TemplateRef projectile;  // thrown instead of rays
  float throwSpeed = 15.0f;
  bool throwOnRelease = false;  // pull while the fire (or grenade) input is held, throw on release
  Ref<RocketLauncher> weapon;   // set when this weapon is a rocket launcher

  // Zoom
  bool canZoom = true;
  bool showScope = false;  // show the player's zoom image while zoomed
  float zoomFOV = 45.0f;   // the zoomed field of view in use
  float startZoomFOV = 45.0f;
  float maxZoomFOV = 15.0f;  // the narrowest it may go

  // Look and sound
  Ref<GameObject> weaponMesh;
  Ref<GameObject> muzzleFlash;  // its renderer (or the object) shows for `muzzleFlashTime`
  float muzzleFlashTime = 0.05f;
  bool useLight = false;
  Ref<Renderer> lightConeMesh;
  Ref<Light> spot;
  Ref<Light> point;
  TemplateRef impactEffect;
  TemplateRef fleshImpactEffect;
  float impactLifetime = 2.0f;
  AudioClip fireSound;
  AudioClip reloadSound;
  AudioClip readySound;
  AudioClip emptySound;
  AudioClip hitSound;
  AudioClip fleshHitSound;
  AudioClip hitMarkerSound;
  float fireVolume = 1.0f;

  // References, resolved on the first frame when empty.
  Ref<GameObject> playerObj;
  Ref<GameObject> cameraObj;

  // Worked out for each ray hit before the rules see it.
  float damageAmt = 0.0f;
  bool crosshairOnTarget = false;  // set by the crosshair check; tints the player's crosshair
  double lastShotTime = -1000.0;
  int shotsFired = 0;
  // Pulls of a thrown weapon let go of (thrown or not) and throws made, for whoever follows the
  // weapon from outside (an inventory that brings a grenade up for one throw).
  int pullsReleased = 0;
  int throwsDone = 0;

  // A trigger pull.
  void Fire();
  // One shot: ammunition, sound, flash, rays (or rocket, or throw), then FpsRules::WeaponShot.
  void FireOneShot();
  // Framework part of a ray hit, then FpsRules::HitObject.
  void HitObject(const RaycastHit& hit, const Vec3& directionArg, bool isSecondCast);
  // Starts the routine "Reload" when it can reload; returns whether it started.
  bool StartReload();
  Routine Reload();
  // Ends a reload under way (weapon change).
  void StopReload();
  // Brought into the hand: ready sound, and no shot for `readyTime`.
  void InitializeWeapon();
  // Ends a pull of a thrown weapon without throwing.
  void CancelPull();
  void SetCrosshairOnTarget(bool onTarget) { crosshairOnTarget = onTarget; }

  bool CanFire() const;
  bool ClipEmpty() const { return bulletsPerClip > 0 ? bulletsLeft <= 0 : ammo <= 0; }
  bool Pulling() const { return pulling_; }
  FPSPlayer* Player() const;
  GameObject* Camera() const;
  // The aim: from the camera (or this object) along its forward.
  Vec3 AimOrigin() const;
  Vec3 AimDirection() const;
  // A ray straight along the aim, past the player's own colliders.
  std::optional<RaycastHit> CastAim(float distance) const;
  // The hit belongs to a framework character (health, body zone, AI or wanderer).
  static bool IsCharacter(const RaycastHit& hit);

  void FirstFrame() override;
  void Frame() override;
  void AfterFrame() override;
  void Deactivated() override;

  static void Reflect(TypeBuilder<WeaponBehavior>& b);

 private:
  void CastShot(const Vec3& direction);
  void Throw();
  bool Penetrable(const RaycastHit& hit) const;
  void ShowMuzzleFlash(bool show);
  void SetSightsReloading(bool value) const;

  RoutineHandle reloadRoutine_;
  uint64_t reloadGeneration_ = 0;  // bumped by StopReload, so a reload started by name ends too
  bool fireWasHeld_ = false;
  bool reloadWasHeld_ = false;
  bool throwWasHeld_ = false;
  bool pulling_ = false;
  bool emptyClicked_ = false;
  double readyAt_ = 0.0;
  double flashUntil_ = -1.0;
};

}  // namespace hedgerow
