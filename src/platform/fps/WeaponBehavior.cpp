/*
 * Turns the player's input into shots, throws and reloads, and applies what each shot hits. Frame
 * calls Fire, which lets the rules act, deals with an empty clip and goes on to FireOneShot when
 * CanFire agrees. FireOneShot spends one round and then uses a rocket launcher, a thrown
 * projectile or rays through CastShot and HitObject. Reload is a coroutine that spans frames and
 * blocks firing through the reloading flag; StopReload ends it. Input is ignored until playerObj
 * is known, which FirstFrame looks up when it is empty.
 */
#include "platform/fps/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "platform/fps/CharacterDamage.h"
#include "platform/fps/CharacterWalker.h"
#include "platform/fps/DamageRelay.h"
#include "platform/fps/DamageZone.h"
#include "platform/fps/Explosive.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/NpcAI.h"
#include "platform/fps/WanderingAI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/RocketLauncher.h"

namespace hedgerow {

namespace {
constexpr float kThrowStartDistance = 0.6f;  // a thrown projectile starts clear of the player
constexpr float kPenetrationStart = 1e-3f;   // the second ray starts just inside what the first hit
}  // namespace

FPSPlayer* WeaponBehavior::Player() const {
  GameObject* p = playerObj.Get();
  return p ? p->GetComponent<FPSPlayer>() : nullptr;
}

GameObject* WeaponBehavior::Camera() const {
  if (cameraObj) return cameraObj.Get();
  if (FPSPlayer* p = Player()) return p->Camera();
  return GetEngine().System<Fps>().MainCamera();
}

// Rays and throws start at the camera and not at the muzzle, so they follow the player's view.
// Without a camera the weapon's own place and direction serve.
Vec3 WeaponBehavior::AimOrigin() const {
  GameObject* cam = Camera();
  return cam ? cam->Position() : Object().Position();
}

Vec3 WeaponBehavior::AimDirection() const {
  GameObject* cam = Camera();
  return cam ? cam->Forward() : Object().Forward();
}

std::optional<RaycastHit> WeaponBehavior::CastAim(float distance) const {
  return GetEngine().System<Fps>().Cast(AimOrigin(), AimDirection(), distance, playerObj.Get());
}

void WeaponBehavior::FirstFrame() {
  // References that are already set are kept. The player has to be found first, because the camera
  // lookup below goes through it.
  if (!playerObj) {
    if (auto* p = Object().GetComponentInParent<FPSPlayer>())
      playerObj = &p->Object();
    else if (auto* scenePlayer = GetEngine().System<Fps>().Player())
      playerObj = &scenePlayer->Object();
  }
  if (!cameraObj) {
    if (FPSPlayer* p = Player()) cameraObj = p->Camera();
    if (!cameraObj) cameraObj = GetEngine().System<Fps>().MainCamera();
  }
  // A weapon without a clip feeds straight from ammo, so its bulletsLeft is held at 0. Otherwise
  // the count is brought into range: 40 with a clip of 30 becomes 30.
  bulletsLeft = bulletsPerClip > 0 ? std::clamp(bulletsLeft, 0, bulletsPerClip) : 0;
  readyAt_ = GetTime().gameTime;
  GetEngine().System<Fps>().Rules().WeaponFirstFrame(*this);
}

void WeaponBehavior::Frame() {
  const double now = GetTime().gameTime;
  // Done before the early return below, so a flash still goes out when the player dies or restarts
  // in the middle of it.
  if (flashUntil_ >= 0.0 && now >= flashUntil_) {
    ShowMuzzleFlash(false);
    flashUntil_ = -1.0;
  }
  FPSPlayer* p = Player();
  // A player whose currentWeapon is empty counts as holding this weapon, so shooting works where
  // nothing sets it.
  const bool inHand = p && (!p->currentWeapon || p->currentWeapon == this);
  if (!p || !inHand || p->dead || p->restarting || GetTime().timeScale <= 0.0) {
    shooting = false;
    return;
  }
  const FpsInput& in = p->input;

  // Comparing with the previous frame turns a held button into one press, so holding it does not
  // start a further reload as soon as one ends.
  const bool reloadPressed = in.reloadPress && !reloadWasHeld_;
  reloadWasHeld_ = in.reloadPress;
  if (reloadPressed) StartReload();

  if (throwOnRelease) {
    const bool held = in.fireHold || in.grenadeHold;
    // A pull begins only on the frame the button goes down. A press during a reload therefore
    // starts nothing, even if it is held until the reload is over.
    if (held && !throwWasHeld_ && !ClipEmpty() && !reloading) pulling_ = true;
    if (!held && throwWasHeld_ && pulling_) {
      ++pullsReleased;
      GetEngine().System<Fps>().Rules().ThrowReleased(*this);
      if (pulling_) Fire();  // the release hook may have cancelled the pull
    }
    throwWasHeld_ = held;
    shooting = pulling_;
    return;
  }

  const bool held = in.fireHold;
  const bool pressed = held && !fireWasHeld_;
  fireWasHeld_ = held;
  // Letting go re-arms the empty click, so one press on an empty weapon clicks once and not every
  // frame.
  if (!held) emptyClicked_ = false;
  // An automatic weapon asks on each held frame and leaves the pace to CanFire; a semi-automatic
  // one asks once per press.
  if (semiAuto ? pressed : held) Fire();
  shooting = held && !ClipEmpty() && !reloading;
}

bool WeaponBehavior::CanFire() const {
  if (!IsActiveAndEnabled() || reloading || ClipEmpty()) return false;
  const double now = GetTime().gameTime;
  // Two separate waits: readyAt_ covers drawing the weapon, fireRate the gap between shots. With a
  // fireRate of 0.1, a shot at 5.0 s holds the next one back until 5.1 s.
  if (now < readyAt_ || now - lastShotTime < fireRate) return false;
  if (FPSPlayer* p = Player()) {
    if (p->dead || p->restarting) return false;
    if (p->walker && p->walker->hideWeapon) return false;
  }
  if (RocketLauncher* launcher = weapon.Get(); launcher && !launcher->Ready()) return false;
  return true;
}

void WeaponBehavior::Fire() {
  Fps& fps = GetEngine().System<Fps>();
  // The rules are called for each attempt, even one that ends without a shot. They may change the
  // weapon, so reloading and the clip are read only afterwards.
  fps.Rules().WeaponFire(*this);
  if (reloading) return;
  if (ClipEmpty()) {
    if (bulletsPerClip > 0 && ammo > 0 && autoReload) {
      StartReload();
    } else if (!emptyClicked_) {
      emptyClicked_ = true;
      fps.PlaySound(emptySound, Object());
    }
    return;
  }
  if (CanFire()) FireOneShot();
}

// Does not ask CanFire, so a direct call shoots even during a reload or ahead of the rate limit.
// The counts stop at 0, so such a call on an empty weapon does not make them negative.
void WeaponBehavior::FireOneShot() {
  Fps& fps = GetEngine().System<Fps>();
  if (bulletsPerClip > 0)
    bulletsLeft = std::max(0, bulletsLeft - 1);
  else
    ammo = std::max(0, ammo - 1);
  lastShotTime = GetTime().gameTime;
  ++shotsFired;
  fps.PlaySound(fireSound, Object(), fireVolume);
  ShowMuzzleFlash(true);
  flashUntil_ = GetTime().gameTime + muzzleFlashTime;

  if (RocketLauncher* launcher = weapon.Get()) {
    launcher->LaunchRocket();
  } else if (!projectile.Empty()) {
    Throw();
  } else {
    const bool aimed = Player() && Player()->zoomed;
    const Vec3 aim = AimDirection();
    // At least one ray is cast even when projectileCount is 0. Each ray gets its own spread, while
    // the whole volley costs the single round spent above.
    for (int i = 0; i < std::max(1, projectileCount); ++i)
      CastShot(fps.SpreadDirection(aim, aimed ? zoomSpread : shotSpread));
  }
  fps.Rules().WeaponShot(*this);
}

void WeaponBehavior::CastShot(const Vec3& direction) {
  Fps& fps = GetEngine().System<Fps>();
  const Vec3 origin = AimOrigin();
  auto first = fps.Cast(origin, direction, range, playerObj.Get());
  if (!first) return;
  const RaycastHit hit = *first;
  HitObject(hit, direction, false);
  // A body does not stop the bullet: it goes on through it; cover does.
  if (!Penetrable(hit) || penetrationDepth <= 0.0f) return;
  // The second ray cannot outrun the weapon's range: with a range of 100, a hit at 99.5 and a
  // depth of 2, only 0.5 is left. No third ray follows, so HitObject runs at most twice per
  // bullet.
  const float left = std::min(penetrationDepth, range - hit.distance);
  if (left <= 0.0f) return;
  if (auto second = fps.Cast(hit.point + direction * kPenetrationStart, direction, left, playerObj.Get()))
    HitObject(*second, direction, true);
}

bool WeaponBehavior::IsCharacter(const RaycastHit& hit) {
  if (!hit.object) return false;
  return hit.object->GetComponent<DamageZone>() || hit.object->GetComponentInParent<CharacterDamage>() ||
         hit.object->GetComponentInParent<NpcAI>() || hit.object->GetComponentInParent<WanderingAI>();
}

bool WeaponBehavior::Penetrable(const RaycastHit& hit) const {
  if (!hit.object) return false;
  // A listed layer lets bullets through whatever is on it; characters let them through on any
  // layer.
  if (std::find(penetrableLayers.begin(), penetrableLayers.end(), hit.object->Layer()) != penetrableLayers.end())
    return true;
  return IsCharacter(hit);
}

void WeaponBehavior::HitObject(const RaycastHit& hit, const Vec3& directionArg, bool isSecondCast) {
  if (!hit.object) return;
  Fps& fps = GetEngine().System<Fps>();
  Engine& engine = GetEngine();
  // Kept in a field and set before the rules run, so they can read the damage of this very hit
  // from the weapon. A damage of 20 with a factor of 0.5 gives 10 on the second object.
  damageAmt = isSecondCast ? damage * penetrationDamageFactor : damage;

  if (hit.rigidbody && !hit.rigidbody->isKinematic && force != 0.0f)
    hit.rigidbody->AddForceAtPosition(glm::normalize(directionArg) * force, hit.point, ForceMode::Impulse);

  // Decided before damage and rules, since these may change what was hit while the effects below
  // still need the answer.
  const bool flesh = IsCharacter(hit);
  if (auto* zone = hit.object->GetComponent<DamageZone>())
    zone->ApplyDamage(damageAmt, directionArg, AimOrigin(), playerObj.Get(), true);
  if (auto* relay = hit.object->GetComponent<DamageRelay>()) relay->ApplyDamage(damageAmt);

  fps.Rules().HitObject(*this, hit, directionArg, isSecondCast);

  // Impact effects come after the rules, which may have removed what was hit.
  const TemplateRef& effect = flesh && !fleshImpactEffect.Empty() ? fleshImpactEffect : impactEffect;
  if (!effect.Empty())
    if (GameObject* mark = engine.Instantiate(effect, hit.point, LookRotation(hit.normal)))
      engine.Destroy(mark, impactLifetime);
  fps.PlaySoundAt(flesh && !fleshHitSound.Empty() ? fleshHitSound : hitSound, hit.point);
  // The marker sounds at the player and only for the first object, so a bullet that passes through
  // one character into another gives one marker.
  if (flesh && !isSecondCast && playerObj) fps.PlaySound(hitMarkerSound, *playerObj);
}

void WeaponBehavior::Throw() {
  // Cleared first, so the pull is over even when no projectile comes into being.
  pulling_ = false;
  Engine& engine = GetEngine();
  const Vec3 dir = AimDirection();
  GameObject* thrown = engine.Instantiate(projectile, AimOrigin() + dir * kThrowStartDistance, LookRotation(dir));
  if (!thrown) return;
  if (auto* body = thrown->GetComponent<Rigidbody>()) {
    body->isKinematic = false;
    body->velocity = dir * throwSpeed;
  }
  if (auto* explosive = thrown->GetComponent<Explosive>()) {
    explosive->attacker = playerObj.Get();
    explosive->fromPlayer = Player() != nullptr;
    explosive->ignoreRoot = playerObj.Get();
  }
  ++throwsDone;
  engine.System<Fps>().Rules().Thrown(*this);
}

bool WeaponBehavior::StartReload() {
  if (reloading || bulletsPerClip <= 0 || bulletsLeft >= bulletsPerClip || ammo <= 0) return false;
  if (!Object().ActiveInHierarchy()) return false;
  reloadRoutine_ = StartRoutine(Reload());
  return true;
}

Routine WeaponBehavior::Reload() {
  // The tests of StartReload are repeated because Reload is also exposed as an operation and can
  // be started without it.
  if (reloading || bulletsPerClip <= 0 || bulletsLeft >= bulletsPerClip || ammo <= 0) co_return;
  // StopReload raises this counter. A reload that wakes up after being stopped finds a different
  // number and leaves without moving rounds or clearing the flags of a newer reload.
  const uint64_t generation = reloadGeneration_;
  reloading = true;
  bulletsReloaded = 0;
  SetSightsReloading(true);
  GetEngine().System<Fps>().PlaySound(reloadSound, Object());
  // Either the clip is filled after one wait, or bulletsToReload rounds go in after each wait. A
  // clip of 8 holding 3, loaded 2 at a time with enough ammo, goes to 5, 7 and 8 in three waits.
  const bool wholeClip = bulletsToReload <= 0 || bulletsToReload >= bulletsPerClip;
  do {
    co_await WaitForSeconds(reloadTime);
    if (generation != reloadGeneration_) co_return;
    const int step = wholeClip ? bulletsPerClip : bulletsToReload;
    // The least of the step, the room in the clip and the ammo left, so neither count passes its
    // bound. A clip of 30 holding 12 with 10 in ammo takes 10, leaving 22 and 0.
    const int n = std::min({step, bulletsPerClip - bulletsLeft, ammo});
    bulletsLeft += n;
    ammo -= n;
    bulletsReloaded += n;
  } while (!wholeClip && bulletsLeft < bulletsPerClip && ammo > 0);
  reloading = false;
  SetSightsReloading(false);
}

void WeaponBehavior::StopReload() {
  // Raised even when the handle below is not running: a reload started directly through Reload is
  // not held in reloadRoutine_ and ends only by this number.
  ++reloadGeneration_;
  if (reloadRoutine_.Running()) StopRoutine(reloadRoutine_);
  reloadRoutine_ = {};
  // Only a weapon that was reloading touches the sights, so stopping an idle one does not clear
  // the flag another weapon has set on the same player.
  if (reloading) SetSightsReloading(false);
  reloading = false;
}

void WeaponBehavior::SetSightsReloading(bool value) const {
  if (FPSPlayer* p = Player(); p && p->ironSights) p->ironSights->reloading = value;
}

void WeaponBehavior::InitializeWeapon() {
  // Starts the draw delay anew. Since the held flags are cleared as well, a button still down
  // after a switch counts as a fresh press.
  readyAt_ = GetTime().gameTime + readyTime;
  emptyClicked_ = false;
  pulling_ = false;
  fireWasHeld_ = throwWasHeld_ = false;
  GetEngine().System<Fps>().PlaySound(readySound, Object());
}

// Drops a pull without spending a round, since Frame fires on release only while pulling_ is set.
void WeaponBehavior::CancelPull() { pulling_ = false; }

void WeaponBehavior::ShowMuzzleFlash(bool show) {
  GameObject* flash = muzzleFlash.Get();
  if (!flash) return;
  // A flash with a Renderer keeps its object active and only its drawing is switched; without one
  // the whole object is.
  if (auto* r = flash->GetComponent<Renderer>())
    show ? r->Show() : r->Hide();
  else
    flash->SetActive(show);
}

void WeaponBehavior::AfterFrame() {
  // Reset before the rules run, because CrosshairCheck receives the weapon and can set the flag
  // for this frame. When it returns true, the colour is left as it is.
  crosshairOnTarget = false;
  if (GetEngine().System<Fps>().Rules().CrosshairCheck(*this)) return;
  FPSPlayer* p = Player();
  // A weapon that is not the current one stays out, or several would write their colour to the one
  // crosshair.
  if (!p || !p->crosshair || (p->currentWeapon && p->currentWeapon != this)) return;
  p->crosshair->color = crosshairOnTarget ? p->crosshairTargetColor : p->crosshairColor;
}

// A reload does not outlast deactivation, but rounds it has already put in stay, since each step
// moves its rounds at once.
void WeaponBehavior::Deactivated() {
  StopReload();
  shooting = false;
  pulling_ = false;
}

// Fire and FireOneShot are both exposed and differ for a caller: the first obeys the clip, the
// reload and the rate limit, the second shoots regardless.
void WeaponBehavior::Reflect(TypeBuilder<WeaponBehavior>& b) {
  b.Field("haveWeapon", &WeaponBehavior::haveWeapon)
      .Field("cycleSelect", &WeaponBehavior::cycleSelect)
      .Field("droppable", &WeaponBehavior::droppable)
      .Field("addsToTotalWeaps", &WeaponBehavior::addsToTotalWeaps)
      .Field("dropWillDupe", &WeaponBehavior::dropWillDupe)
      .Field("weaponNumber", &WeaponBehavior::weaponNumber)
      .Field("weaponDropObj", &WeaponBehavior::weaponDropObj)
      .Field("isOffhandThrow", &WeaponBehavior::isOffhandThrow)
      .Field("sprintState", &WeaponBehavior::sprintState)
      .Field("PistolSprintAnim", &WeaponBehavior::PistolSprintAnim)
      .Field("verticalWeapon", &WeaponBehavior::verticalWeapon)
      .Field("shooting", &WeaponBehavior::shooting)
      .Field("bulletsLeft", &WeaponBehavior::bulletsLeft)
      .Field("bulletsPerClip", &WeaponBehavior::bulletsPerClip)
      .Field("bulletsToReload", &WeaponBehavior::bulletsToReload)
      .Field("bulletsReloaded", &WeaponBehavior::bulletsReloaded)
      .Field("ammo", &WeaponBehavior::ammo)
      .Field("maxAmmo", &WeaponBehavior::maxAmmo)
      .Field("reloadTime", &WeaponBehavior::reloadTime)
      .Field("autoReload", &WeaponBehavior::autoReload)
      .Field("reloading", &WeaponBehavior::reloading)
      .Field("fireRate", &WeaponBehavior::fireRate)
      .Field("semiAuto", &WeaponBehavior::semiAuto)
      .Field("damage", &WeaponBehavior::damage)
      .Field("range", &WeaponBehavior::range)
      .Field("force", &WeaponBehavior::force)
      .Field("projectileCount", &WeaponBehavior::projectileCount)
      .Field("shotSpread", &WeaponBehavior::shotSpread)
      .Field("zoomSpread", &WeaponBehavior::zoomSpread)
      .Field("penetrationDepth", &WeaponBehavior::penetrationDepth)
      .Field("penetrationDamageFactor", &WeaponBehavior::penetrationDamageFactor)
      .Field("penetrableLayers", &WeaponBehavior::penetrableLayers)
      .Field("readyTime", &WeaponBehavior::readyTime)
      .Field("projectile", &WeaponBehavior::projectile)
      .Field("throwSpeed", &WeaponBehavior::throwSpeed)
      .Field("throwOnRelease", &WeaponBehavior::throwOnRelease)
      .Field("weapon", &WeaponBehavior::weapon)
      .Field("canZoom", &WeaponBehavior::canZoom)
      .Field("showScope", &WeaponBehavior::showScope)
      .Field("zoomFOV", &WeaponBehavior::zoomFOV)
      .Field("startZoomFOV", &WeaponBehavior::startZoomFOV)
      .Field("maxZoomFOV", &WeaponBehavior::maxZoomFOV)
      .Field("weaponMesh", &WeaponBehavior::weaponMesh)
      .Field("muzzleFlash", &WeaponBehavior::muzzleFlash)
      .Field("muzzleFlashTime", &WeaponBehavior::muzzleFlashTime)
      .Field("useLight", &WeaponBehavior::useLight)
      .Field("lightConeMesh", &WeaponBehavior::lightConeMesh)
      .Field("spot", &WeaponBehavior::spot)
      .Field("point", &WeaponBehavior::point)
      .Field("impactEffect", &WeaponBehavior::impactEffect)
      .Field("fleshImpactEffect", &WeaponBehavior::fleshImpactEffect)
      .Field("impactLifetime", &WeaponBehavior::impactLifetime)
      .Field("fireSound", &WeaponBehavior::fireSound)
      .Field("reloadSound", &WeaponBehavior::reloadSound)
      .Field("readySound", &WeaponBehavior::readySound)
      .Field("emptySound", &WeaponBehavior::emptySound)
      .Field("hitSound", &WeaponBehavior::hitSound)
      .Field("fleshHitSound", &WeaponBehavior::fleshHitSound)
      .Field("hitMarkerSound", &WeaponBehavior::hitMarkerSound)
      .Field("fireVolume", &WeaponBehavior::fireVolume)
      .Field("playerObj", &WeaponBehavior::playerObj)
      .Field("cameraObj", &WeaponBehavior::cameraObj)
      .Field("damageAmt", &WeaponBehavior::damageAmt)
      .Field("crosshairOnTarget", &WeaponBehavior::crosshairOnTarget)
      .Field("shotsFired", &WeaponBehavior::shotsFired)
      .Field("pullsReleased", &WeaponBehavior::pullsReleased)
      .Field("throwsDone", &WeaponBehavior::throwsDone)
      .Op("Fire", &WeaponBehavior::Fire)
      .Op("FireOneShot", &WeaponBehavior::FireOneShot)
      .Op("Reload", &WeaponBehavior::Reload)
      .Op("StopReload", &WeaponBehavior::StopReload)
      .Op("InitializeWeapon", &WeaponBehavior::InitializeWeapon)
      .Op("CancelPull", &WeaponBehavior::CancelPull);
}

}  // namespace hedgerow
