/*
 * Fires an enemy's gun at the player or a chosen target and times the muzzle flash. TryFire
 * applies the rate limit and then hands over to FireOneShot, which can also be called directly and
 * then ignores that limit. A shot stamps its time, sound and flash before it aims, so it counts
 * even when the ray hits nothing. Frame only puts the flash out again.
 */
#include "platform/fps/NPCAttack.h"

#include <algorithm>

#include "platform/fps/CharacterDamage.h"
#include "platform/fps/DamageRelay.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/NpcAI.h"
#include "platform/render/Renderer.h"

namespace hedgerow {

namespace {
void ShowFlash(GameObject* flash, bool show) {
  if (!flash) return;
  if (auto* r = flash->GetComponent<Renderer>())
    show ? r->Show() : r->Hide();
  else
    flash->SetActive(show);
}
}  // namespace

GameObject* NPCAttack::Shooter() const {
  if (auto* health = Object().GetComponentInParent<CharacterDamage>()) return &health->Object();
  if (auto* ai = Object().GetComponentInParent<NpcAI>()) return &ai->Object();
  // The topmost parent is the last resort: for enemies grouped under a common object it would be
  // that group, not the single enemy.
  GameObject* root = &Object();
  while (root->Parent()) root = root->Parent();
  return root;
}

FPSPlayer* NPCAttack::TargetPlayer() const {
  if (target) return target->GetComponentInParent<FPSPlayer>();
  return GetEngine().System<Fps>().Player();
}

Vec3 NPCAttack::Origin() const {
  if (muzzle) return muzzle->Position();
  return Object().Position() + Vec3(0.0f, eyeHeight, 0.0f);
}

Vec3 NPCAttack::AimPoint() const {
  if (target) return target->Position();
  if (FPSPlayer* p = TargetPlayer()) return p->Object().Position();
  return Origin() + Object().Forward();
}

void NPCAttack::Frame() {
  // A negative flashUntil_ means no flash is pending, so the flash is hidden once and not every
  // frame.
  if (flashUntil_ >= 0.0 && GetTime().gameTime >= flashUntil_) {
    ShowFlash(muzzleFlash.Get(), false);
    flashUntil_ = -1.0;
  }
}

bool NPCAttack::TryFire() {
  if (GetTime().gameTime - lastShotTime < fireRate) return false;
  FireOneShot();
  return true;
}

void NPCAttack::FireOneShot() {
  Fps& fps = GetEngine().System<Fps>();
  fps.Rules().NpcShot(*this);
  lastShotTime = GetTime().gameTime;
  ++shotsFired;
  lastShotHitPlayer = false;
  fps.PlaySound(fireSound, Object(), fireVolume);
  ShowFlash(muzzleFlash.Get(), true);
  flashUntil_ = GetTime().gameTime + muzzleFlashTime;

  const Vec3 origin = Origin();
  const Vec3 toTarget = AimPoint() - origin;
  if (glm::length(toTarget) < 1e-4f) return;
  // With the defaults this gives (1 - 0.8) × 10 = 2 degrees. The clamp keeps an accuracy outside
  // 0..1 from making the spread negative or wider than maxSpread.
  const float spread = (1.0f - std::clamp(accuracy, 0.0f, 1.0f)) * maxSpread;
  const Vec3 dir = fps.SpreadDirection(toTarget, spread);
  auto hit = fps.Cast(origin, dir, range, Shooter());
  if (!hit) return;
  // The two branches exclude each other, so a collider with a relay beneath the player does not
  // deal the damage twice.
  if (auto* relay = hit->object->GetComponent<DamageRelay>()) {
    relay->ApplyDamage(damage);
    lastShotHitPlayer = true;
  } else if (auto* player = hit->object->GetComponentInParent<FPSPlayer>()) {
    player->ApplyDamage(damage, Shooter(), false);
    lastShotHitPlayer = true;
  }
}

void NPCAttack::Reflect(TypeBuilder<NPCAttack>& b) {
  b.Field("damage", &NPCAttack::damage)
      .Field("accuracy", &NPCAttack::accuracy)
      .Field("maxSpread", &NPCAttack::maxSpread)
      .Field("range", &NPCAttack::range)
      .Field("fireRate", &NPCAttack::fireRate)
      .Field("muzzle", &NPCAttack::muzzle)
      .Field("eyeHeight", &NPCAttack::eyeHeight)
      .Field("muzzleFlash", &NPCAttack::muzzleFlash)
      .Field("muzzleFlashTime", &NPCAttack::muzzleFlashTime)
      .Field("target", &NPCAttack::target)
      .Field("fireSound", &NPCAttack::fireSound)
      .Field("fireVolume", &NPCAttack::fireVolume)
      .Field("shotsFired", &NPCAttack::shotsFired)
      .Field("lastShotHitPlayer", &NPCAttack::lastShotHitPlayer)
      .Op("FireOneShot", &NPCAttack::FireOneShot)
      .State("flashUntil", &NPCAttack::flashUntil_);
}

}  // namespace hedgerow
