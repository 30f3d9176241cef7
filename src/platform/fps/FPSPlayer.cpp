/*
 * Drives the player's zoom, use and carry actions from `input`, and turns incoming damage into
 * pain or death. The order in Frame matters: UpdateUse reads the `objectInFront` found just before
 * it, and UpdateHeldObject then moves an object grabbed in the same frame. Death or restarting
 * stops these steps, while the rules' PlayerFrame hook still runs. Damage goes through the rules,
 * which change `hitPoints`, and ApplyDamage looks at the result to decide between the pain sound
 * and Die.
 */
#include "platform/fps/FPSPlayer.h"

#include <algorithm>

#include "platform/fps/CameraController.h"
#include "platform/fps/CharacterWalker.h"
#include "platform/fps/Fps.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/Pickup.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

namespace hedgerow {

namespace {
constexpr float kHoldDistance = 1.5f;  // a grabbed object floats this far ahead of the camera
constexpr float kHoldBreakDistance = 3.0f;
}  // namespace

void FPSPlayer::Activated() { GetEngine().System<Fps>().AddPlayer(*this); }

void FPSPlayer::Deactivated() {
  if (Fps* fps = GetEngine().FindSystem<Fps>()) fps->RemovePlayer(*this);
}

GameObject* FPSPlayer::Camera() const {
  if (cameraObj) return cameraObj.Get();
  return GetEngine().System<Fps>().MainCamera();
}

void FPSPlayer::FirstFrame() {
  // References already set are kept; the searches fill in just the empty ones. The camera comes
  // before the sights because the second sights search looks under it.
  if (!walker) walker = GetComponent<CharacterWalker>();
  if (!cameraObj) {
    // The camera whose controller follows this player, else the main camera.
    for (auto* cam : GetEngine().FindObjectsOfType<CameraController>())
      if (cam->playerObj == &Object()) cameraObj = &cam->Object();
    if (!cameraObj) cameraObj = GetEngine().System<Fps>().MainCamera();
  }
  if (!ironSights) ironSights = Object().GetComponentInChildren<IronSights>(true);
  if (!ironSights && cameraObj) ironSights = cameraObj->GetComponentInChildren<IronSights>(true);
  // Runs last, so the rules see the references already resolved.
  GetEngine().System<Fps>().Rules().PlayerFirstFrame(*this);
}

void FPSPlayer::Frame() {
  if (!dead && !restarting) {
    UpdateZoom();
    objectInFront = FindObjectInFront();
    UpdateUse();
    UpdateHeldObject();
  }
  GetEngine().System<Fps>().Rules().PlayerFrame(*this);
}

// Compares the input with last frame's value to find presses and releases. With zoomDelay 0.4, a
// press at 10.0 zooms in; letting go at 10.2 leaves the zoom on until the next press, while
// letting go at 10.5 ends it.
void FPSPlayer::UpdateZoom() {
  const double now = GetTime().gameTime;
  const bool held = input.zoomHold;
  WeaponBehavior* weapon = currentWeapon.Get();
  // Empty hands may zoom; a weapon in hand can forbid it.
  const bool allowed = !weapon || weapon->canZoom;
  if (held && !zoomWasHeld_) {
    zoomPressTime_ = now;
    if (!zoomed && allowed && !(walker && walker->proneMove)) {
      SetZoom(true);
      GetEngine().System<Fps>().Rules().ZoomChanged(*this, ZoomChange::TapOn);
    } else if (zoomed) {
      SetZoom(false);
      GetEngine().System<Fps>().Rules().ZoomChanged(*this, ZoomChange::TapOff);
    }
  } else if (!held && zoomWasHeld_ && zoomed && now - zoomPressTime_ >= zoomDelay) {
    SetZoom(false);
    GetEngine().System<Fps>().Rules().ZoomChanged(*this, ZoomChange::HoldReleased);
  }
  // Updated after the tests above, which need the previous frame's value.
  zoomWasHeld_ = held;
  // Checked every frame, not just on a press, so going prone while zoomed ends the zoom even with
  // the input still down.
  if (zoomed && walker && walker->proneMove) {
    SetZoom(false);
    GetEngine().System<Fps>().Rules().ZoomChanged(*this, ZoomChange::Prone);
  }
}

// Does not call ZoomChanged; callers do that themselves, since they know the reason for the
// change.
void FPSPlayer::SetZoom(bool on) {
  zoomed = on;
  if (zoomImage) {
    WeaponBehavior* weapon = currentWeapon.Get();
    zoomImage->SetActive(on && weapon && weapon->showScope);
  }
}

GameObject* FPSPlayer::FindObjectInFront() const {
  GameObject* cam = Camera();
  if (!cam) return nullptr;
  auto hit = GetEngine().System<Fps>().Cast(cam->Position(), cam->Forward(), reachDistance, &Object());
  return hit ? hit->object : nullptr;
}

void FPSPlayer::UpdateUse() {
  const bool pressed = input.useHold && !useWasHeld_;
  // Stored before the early returns, so one long hold counts as a single press.
  useWasHeld_ = input.useHold;
  if (!pressed) return;
  if (heldObject) {  // a second press lets go
    if (auto* body = heldObject->GetComponent<Rigidbody>()) body->isKinematic = false;
    heldObject = nullptr;
    if (walker) walker->holdingObject = walker->hideWeapon = false;
    return;
  }
  GameObject* front = objectInFront.Get();
  if (!front) return;
  // The item's collider may sit on a child of the tagged object.
  GameObject* usable = front;
  while (usable && !usable->CompareTag("Usable")) usable = usable->Parent();
  if (!usable) return;
  // A Pickup wins over a Rigidbody: an object with both is picked up, not carried.
  if (auto* pickup = usable->GetComponent<Pickup>()) {
    pickup->PickUp(*this);
  } else if (auto* body = usable->GetComponent<Rigidbody>()) {
    // Kinematic while carried, so gravity and collisions do not pull it away from the point
    // UpdateHeldObject moves it to. Each way of letting go must switch this back.
    body->isKinematic = true;
    body->velocity = Vec3(0.0f);
    heldObject = usable;
    if (walker) walker->holdingObject = walker->hideWeapon = true;
  }
}

void FPSPlayer::UpdateHeldObject() {
  GameObject* held = heldObject.Get();
  GameObject* cam = Camera();
  if (!held || !cam) {
    // The held object is gone without having been let go, so the walker's flags are cleared here
    // and the weapon can show again. A missing camera alone keeps the hold.
    if (walker && walker->holdingObject && !held) walker->holdingObject = walker->hideWeapon = false;
    return;
  }
  Vec3 target = cam->Position() + cam->Forward() * kHoldDistance;
  // An object that is stuck or left behind is dropped instead of being dragged along from any
  // distance.
  if (glm::length(held->Position() - target) > kHoldBreakDistance + kHoldDistance) {
    if (auto* body = held->GetComponent<Rigidbody>()) body->isKinematic = false;
    heldObject = nullptr;
    if (walker) walker->holdingObject = walker->hideWeapon = false;
    return;
  }
  if (auto* body = held->GetComponent<Rigidbody>())
    body->MovePosition(target);
  else
    held->SetPosition(target);
}

void FPSPlayer::ApplyDamage(float damage, GameObject* attacker, bool isMeleeAttack) {
  if (dead || restarting) return;
  // Negative damage counts as 0, so a hit cannot heal. A hit of 0 still reaches the rules and
  // updates the last attacker, but makes no pain sound.
  const float amount = std::max(0.0f, damage);
  // Recorded before the rules run, so their PlayerDamage hook can already read this hit through
  // LastAttacker and LastDamageTime.
  lastAttacker_ = attacker;
  lastDamageTime_ = GetTime().gameTime;
  Fps& fps = GetEngine().System<Fps>();
  fps.Rules().PlayerDamage(*this, amount, attacker, isMeleeAttack);
  // Tests the health that the rules left, not the damage: rules that absorb the whole hit keep the
  // player alive.
  if (hitPoints <= 0.0f) {
    Die();
    return;
  }
  if (amount > 0.0f) fps.PlaySound(painSound, Object(), painVolume);
}

void FPSPlayer::Die() {
  if (dead) return;
  // Set first, so damage or another Die call arriving during the steps below is ignored.
  dead = true;
  Fps& fps = GetEngine().System<Fps>();
  fps.PlaySound(deathSound, Object());
  if (walker) walker->Stop();
  if (heldObject) {
    if (auto* body = heldObject->GetComponent<Rigidbody>()) body->isKinematic = false;
    heldObject = nullptr;
  }
  // Ends the zoom without a ZoomChanged call; rules that track the zoom must also handle
  // PlayerDied.
  if (zoomed) SetZoom(false);
  restarting = true;
  fps.Rules().PlayerDied(*this);
}

void FPSPlayer::Reflect(TypeBuilder<FPSPlayer>& b) {
  b.Field("hitPoints", &FPSPlayer::hitPoints)
      .Field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
      .Field("armorBaseHealth", &FPSPlayer::armorBaseHealth)
      .Field("armorHealth", &FPSPlayer::armorHealth)
      .Field("invulnerable", &FPSPlayer::invulnerable)
      .Field("autoFire", &FPSPlayer::autoFire)
      .Field("zoomed", &FPSPlayer::zoomed)
      .Field("restarting", &FPSPlayer::restarting)
      .Field("zoomDelay", &FPSPlayer::zoomDelay)
      .Field("reachDistance", &FPSPlayer::reachDistance)
      .Field("input", &FPSPlayer::input)
      .Field("currentWeapon", &FPSPlayer::currentWeapon)
      .Field("cameraObj", &FPSPlayer::cameraObj)
      .Field("walker", &FPSPlayer::walker)
      .Field("ironSights", &FPSPlayer::ironSights)
      .Field("zoomImage", &FPSPlayer::zoomImage)
      .Field("lookAtComponent", &FPSPlayer::lookAtComponent)
      .Field("crosshair", &FPSPlayer::crosshair)
      .Field("crosshairColor", &FPSPlayer::crosshairColor)
      .Field("crosshairTargetColor", &FPSPlayer::crosshairTargetColor)
      .Field("ammoGuiObj", &FPSPlayer::ammoGuiObj)
      .Field("painSound", &FPSPlayer::painSound)
      .Field("deathSound", &FPSPlayer::deathSound)
      .Field("painVolume", &FPSPlayer::painVolume)
      .Field("objectInFront", &FPSPlayer::objectInFront)
      .Field("heldObject", &FPSPlayer::heldObject)
      .Field("dead", &FPSPlayer::dead)
      .Op("Die", &FPSPlayer::Die);
}

}  // namespace hedgerow
