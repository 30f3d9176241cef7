#include "mission/MissionRules.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "audio/AudioManager.h"
#include "core/Constants.h"
#include "core/DataManager.h"
#include "core/SettingsKeys.h"
#include "mission/BulletMover.h"
#include "mission/ControlPanel.h"
#include "mission/CoverSequence.h"
#include "mission/EnemyAi.h"
#include "mission/SceneUIManager.h"
#include "mission/ShotTarget.h"
#include "mission/hitDirection.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/DamageZone.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/NpcAI.h"
#include "platform/fps/WanderingAI.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"

namespace hedgerow {

namespace {

constexpr Color kArmourSpentColor{1.0f, 0.0f, 0.0f, 1.0f};

// What the crosshair may rest on for auto fire.
constexpr std::array<std::string_view, 8> kCrosshairTargetTags = {
    "Flesh", "Head", "Head_for_Knife", "Metal", "HeadCivilian", "FreeCivilians", "HeadZombie", "Zombie"};

SceneUIManager* Hud() { return SceneUIManager::instance.Get(); }

// The zombie or civilian on the object hit or among its parents; none for other bodies.
void DamageTarget(GameObject& hit, float damage) {
  if (auto* target = hit.GetComponentInParent<ShotTarget>()) target->ApplyDamage(damage);
}

void HudHeadShot() {
  if (SceneUIManager* hud = Hud()) hud->HeadShot();
}

GameObject& RootOf(GameObject& o) {
  GameObject* root = &o;
  while (root->Parent()) root = root->Parent();
  return *root;
}

bool IsCrosshairTarget(GameObject& o) {
  const bool tagged = std::any_of(kCrosshairTargetTags.begin(), kCrosshairTargetTags.end(),
                                  [&](std::string_view tag) { return o.Tag() == tag; });
  return tagged && RootOf(o).Name() != "Companion";
}

// The soldier that walks the path of `mover`: among the parents of what was hit, else under the mover.
EnemyAi* SoldierOf(GameObject& hit, PathMover& mover) {
  if (auto* soldier = hit.GetComponentInParent<EnemyAi>()) return soldier;
  return mover.Object().GetComponentInChildren<EnemyAi>(true);
}

// A scene's binding cannot say where a shot struck, so the shot that reaches the last soldier sends
// the scene's visible bullet there itself: from the view, once. A scene without one keeps the rule
// as it stands (the last soldier walks on).
void FireVisibleBullet(Engine& engine, const Vec3& point) {
  BulletMover* bullet = nullptr;
  engine.VisitObjects(
      [&](GameObject& o) {
        if (bullet || o.Destroying()) return;
        if (auto* b = o.GetComponent<BulletMover>(); b && !b->fire) bullet = b;
      },
      true);
  if (!bullet) return;
  GameObject& shell = bullet->Object();
  if (GameObject* view = engine.System<Fps>().MainCamera()) shell.SetPosition(view->Position());
  shell.SetActive(true);
  bullet->BulletFired(point);
}

Color Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// ---------------------------------------------------------------- sound

bool MissionRules::CanPlaySound() { return engine_.Store().GetInt(Constants::soundPref, 0) == 1; }

// ---------------------------------------------------------------- weapons

// The pick button is asked after every frame: the latest panel first, the scene search only
// without one.
ControlPanel* MissionRules::Controls() const {
  if (ControlPanel* panel = ControlPanel::Instance.Get()) return panel;
  return engine_.FindObjectOfType<ControlPanel>(true);
}

void MissionRules::WeaponFirstFrame(WeaponBehavior& /*weapon*/) { Constants::fired = false; }

// The first pull of a mission is what alarms the soldiers.
void MissionRules::WeaponFire(WeaponBehavior& /*weapon*/) { Constants::fired = true; }

void MissionRules::WeaponShot(WeaponBehavior& weapon) {
  if (weapon.Object().Name().find("Grenade") == std::string::npos) return;
  SettingsStore& store = engine_.Store();
  const int left = SettingsKeys::Grenade.Read(store) - 1;
  // The progress store's own range: a count that would go below none stays as it is.
  if (left >= DataManager::kMinGrenades && left <= DataManager::kMaxGrenades) SettingsKeys::Grenade.Write(store, left);
  const int rounds = weapon.ammo + (weapon.bulletsPerClip > 0 ? weapon.bulletsLeft : 0);
  if (rounds > 0) return;
  ControlPanel* controls = Controls();
  if (GameObject* button = controls ? controls->GrenadeButton() : nullptr) button->SetActive(false);
}

void MissionRules::HitObject(WeaponBehavior& weapon, const RaycastHit& hit, const Vec3& direction, bool isSecondCast) {
  if (!hit.object) return;
  GameObject& target = *hit.object;
  switch (target.Layer()) {
    case kCharacterLayer:
      CharacterHit(weapon, hit, direction);
      break;
    case kZombieLayer:
    case kFreeCivilianLayer:
      DamageTarget(target, kBodyHitDamage);
      break;
    default:
      FpsRules::HitObject(weapon, hit, direction, isSecondCast);  // the framework's own way
      break;
  }
  // The ray that went on through a body never counts as a head shot.
  if (!isSecondCast) HeadShotHit(weapon, hit, direction);
}

void MissionRules::CharacterHit(WeaponBehavior& weapon, const RaycastHit& hit, const Vec3& direction) {
  GameObject& target = *hit.object;
  // A body zone passed its share on already; the framework's own rule for those stands.
  if (!target.GetComponent<DamageZone>() && Constants::killCounter != Constants::totalEnemies) {
    if (auto* health = target.GetComponentInParent<CharacterDamage>()) {
      auto* mind = health->Object().GetComponentInChildren<NpcAI>(true);
      if (!mind || mind->Enabled())
        health->ApplyDamage(weapon.damageAmt, direction, weapon.AimOrigin(), weapon.playerObj.Get(), true);
    }
  }
  if (target.CompareTag("civilian"))
    if (auto* wanderer = target.GetComponentInParent<WanderingAI>()) wanderer->Dead();

  auto* mover = target.GetComponentInParent<PathMover>();
  if (!mover) return;
  // The last soldier is left to the visible bullet.
  if (Constants::killCounter == Constants::totalEnemies - 1) {
    FireVisibleBullet(target.GetEngine(), hit.point);
    return;
  }
  mover->Stop();
  if (EnemyAi* soldier = SoldierOf(target, *mover)) {
    soldier->Die();
    soldier->SetEnabled(false);
  }
}

void MissionRules::HeadShotHit(WeaponBehavior& weapon, const RaycastHit& hit, const Vec3& direction) {
  GameObject& target = *hit.object;
  if (target.CompareTag("Head") || target.CompareTag("Head_for_Knife")) {
    if (Constants::killCounter != Constants::totalEnemies) {
      if (auto* mover = target.GetComponentInParent<PathMover>()) {
        mover->Stop();
        if (EnemyAi* soldier = SoldierOf(target, *mover)) soldier->SetEnabled(false);
      } else if (auto* health = target.GetComponentInParent<CharacterDamage>()) {
        health->ApplyDamage(kHeadShotDamage, direction, weapon.AimOrigin(), weapon.playerObj.Get(), true);
      }
    }
    HudHeadShot();
    Constants::headShotCounter += 1;
  } else if (target.CompareTag("HeadCivilian")) {
    if (hit.collider) hit.collider->SetEnabled(false);
    for (GameObject* o = &target; o; o = o->Parent())
      for (PathMover* mover : o->GetComponents<PathMover>()) mover->Stop();
    Constants::headShotCounter += 1;
    DamageTarget(target, kHeadShotDamage);
    HudHeadShot();
  } else if (target.CompareTag("HeadZombie")) {
    if (hit.collider) hit.collider->SetEnabled(false);
    ShotTarget* zombie = target.GetComponentInParent<ShotTarget>();
    if (zombie) zombie->StopAfterHeadShot(target);
    Constants::headShotCounter += 1;
    if (zombie) zombie->ApplyDamage(kHeadShotDamage);
    HudHeadShot();
  }
}

bool MissionRules::CrosshairCheck(WeaponBehavior& weapon) {
  FPSPlayer* player = weapon.Player();
  // Only the weapon in hand looks down the crosshair.
  if (player && player->currentWeapon && player->currentWeapon != &weapon) return false;
  const auto hit = weapon.CastAim(kCrosshairReach);
  if (!hit || !hit->object || !IsCrosshairTarget(*hit->object)) return false;
  SceneUIManager* hud = Hud();
  if (weapon.weapon) {
    if (hud) hud->FireButtonRL(true);
    return true;
  }
  if (player && player->autoFire) {
    if (hud) hud->FireButtonRL(false);
    // Frozen behind a dialog, nothing fires.
    if (engine_.TimeScale() > 0.0) weapon.Fire();
  }
  weapon.SetCrosshairOnTarget(true);
  return false;
}

// ---------------------------------------------------------------- framework characters

void MissionRules::CharacterDying(CharacterDamage& character) {
  if (hitDirection* arrow = hitDirection::instance.Get()) arrow->showHitDirection(&character.Object(), false);
}

void MissionRules::CharacterRagdolled(CharacterDamage& /*character*/, GameObject* /*ragdoll*/) {
  Constants::killCounter += 1;
  Constants::tempKillCounter += 1;
}

void MissionRules::CharacterRemoved(CharacterDamage& /*character*/) {
  if (Constants::killCounter == Constants::totalEnemies)
    if (SceneUIManager* hud = Hud()) hud->GameComplete();
  if (Constants::tempKillCounter != Constants::zombiesInCover || Constants::coverIndex == Constants::totalCovers)
    return;
  if (CoverSequence* covers = CoverSequence::Instance.Get()) covers->ActiveNextCover();
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->StopBgMusic();
}

// ---------------------------------------------------------------- the player

void MissionRules::PlayerFirstFrame(FPSPlayer& player) {
  const SettingsStore& store = engine_.Store();
  if (SettingsKeys::Armour_Selected.Read(store) != 0) {
    player.invulnerable = true;
    player.armorHealth = player.armorBaseHealth * static_cast<float>(SettingsKeys::Armor_Upgrade.Read(store));
    ShowArmourBar(true);
  } else {
    player.invulnerable = false;
    ShowArmourBar(false);
    player.armorHealth = 0.0f;
  }
}

void MissionRules::PlayerDamage(FPSPlayer& player, float damage, GameObject* /*attacker*/, bool /*isMeleeAttack*/) {
  if (player.invulnerable && player.armorHealth > 0.0f) {
    player.armorHealth -= damage;
    ControlPanel* controls = Controls();
    Image* bar = controls ? controls->ArmorFillImage() : nullptr;
    if (bar) {
      bar->SetFillAmount(player.armorHealth / kArmourBarScale);
      bar->color = Lerp(bar->color, kArmourSpentColor, static_cast<float>(engine_.GetTime().deltaTime));
    }
  } else if (player.invulnerable) {
    // The hit that finds the armour used up only takes the bar away.
    ShowArmourBar(false);
    player.invulnerable = false;
  } else {
    player.hitPoints -= damage;
  }
}

void MissionRules::PlayerFrame(FPSPlayer& player) {
  // A dead player cannot be revived, so he is not offered it.
  SceneUIManager* hud = Hud();
  if (hud && !player.dead && player.hitPoints < kReviveBelowHealth && !hud->reviveCalled) {
    engine_.SetTimeScale(0.0);
    if (hud->rewardedPopupRevive) hud->rewardedPopupRevive->SetActive(true);
  }
  GameObject* front = player.objectInFront.Get();
  ShowPickButton(front && front->CompareTag("Usable"));
}

void MissionRules::PlayerDied(FPSPlayer& /*player*/) {
  if (SceneUIManager* hud = Hud()) hud->GameOver();
}

void MissionRules::ZoomChanged(FPSPlayer& player, ZoomChange change) {
  SceneUIManager* hud = Hud();
  if (!hud) return;
  WeaponBehavior* weapon = player.currentWeapon.Get();
  const bool sniper = weapon && weapon->Object().Name() == "Sniper";
  switch (change) {
    case ZoomChange::TapOn:
      if (sniper) hud->ZoomSmooth(true);
      break;
    case ZoomChange::TapOff:
      if (sniper) hud->ZoomSmooth(false);
      break;
    case ZoomChange::HoldReleased:
      hud->ZoomSliderActive(false);
      if (sniper) hud->ZoomSmooth(false);
      break;
    case ZoomChange::Prone:
      hud->ZoomSliderActive(false);
      break;
  }
}

void MissionRules::ShowArmourBar(bool shown) {
  ControlPanel* controls = Controls();
  Image* bar = controls ? controls->ArmorFillImage() : nullptr;
  if (bar && bar->Object().Parent()) bar->Object().Parent()->SetActive(shown);
}

void MissionRules::ShowPickButton(bool shown) {
  ControlPanel* controls = Controls();
  GameObject* button = controls ? controls->PickButton() : nullptr;
  if (button && button->ActiveSelf() != shown) button->SetActive(shown);
}

// ---------------------------------------------------------------- other characters

void MissionRules::NpcShot(NPCAttack& attack) {
  if (hitDirection* arrow = hitDirection::instance.Get()) arrow->showHitDirection(attack.Shooter(), true);
}

void MissionRules::WanderingDead(WanderingAI& /*wanderer*/) {
  engine_.GetLog().Info("Civilian killed .. game over");
  if (SceneUIManager* hud = Hud()) hud->GameOver();
}

}  // namespace hedgerow
