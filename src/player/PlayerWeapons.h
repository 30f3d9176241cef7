#pragma once
#include <vector>

#include "mission/WeaponInventory.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class Animation;
class AudioSource;
class CameraController;
class CharacterWalker;
class FPSPlayer;
class InputControl;
class IronSights;
class WeaponBehavior;

// The on-foot player's weapon slots, on the weapons holder under the player: which weapons the
// player carries and which is in hand; cycling, direct choice, drops, the off-hand grenade; and
// the gun chosen in the menus (or claimed in the mission) brought into the hand. One scene.
//
// Slot 0 is the empty hand; slot g + 1 holds menu gun g. Times are game time.
class PlayerWeapons : public Component, public WeaponInventory {
 public:
  static constexpr float kSwitchLockout = 0.87f;  // no input for this long after a switch begins
  static constexpr float kSprintSwitchLockout = 0.44f;
  static constexpr float kGrenadeDisplay = 2.0f;  // the grenade display lasts this long
  static constexpr double kSoundAfter = 1.0;      // level time before change sounds play
  static constexpr double kInputAfter = 2.0;      // level time before input and the lowering wait
  static constexpr double kLowerTime = 0.2;
  static constexpr double kStartHold = 2.5;  // the next-weapon hold of the set-up
  static constexpr double kClaimDelay = 2.7;

  Ref<GameObject> playerObj;
  Ref<GameObject> cameraObj;
  Ref<InputControl> InputComponent;
  Ref<CharacterWalker> FPSWalkerComponent;
  Ref<FPSPlayer> FPSPlayerComponent;
  Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;
  Ref<IronSights> IronsightsComponent;
  Ref<CameraController> CameraControlComponent;
  Ref<Animation> WeaponMeshAnimationComponent;
  Ref<Animation> WeaponObjAnimationComponent;
  Ref<Animation> CurWeaponObjAnimationComponent;
  Ref<Animation> CameraAnimationComponent;
  int firstWeapon = 0;
  int maxWeapons = 10;   // the framework's pick-ups read it
  int backupWeapon = 1;  // taken after the last weapon is dropped; never droppable or counted
  int grenadeWeapon = 0;
  int totalWeapons = 0;
  int currentWeapon = 0;
  int currentGrenade = 0;  // into grenadeOrder
  std::vector<Ref<GameObject>> weaponOrder;
  std::vector<Ref<WeaponBehavior>> weaponBehaviors;
  std::vector<Ref<GameObject>> grenadeOrder;
  Ref<GameObject> ammoGuiObjInstance;
  Ref<GameObject> myTransform;
  Ref<GameObject> mainCamTransform;
  Color waterMuzzleFlashColor{1, 1, 1, 1};
  Color shadeColor{1, 1, 1, 1};
  float switchTime = 0.0f;
  float sprintSwitchTime = 0.0f;
  bool switching = false;
  bool displayingGrenade = false;
  float grenDisplayTime = 0.0f;
  bool sprintSwitching = false;
  bool proneMove = false;
  bool dropWeapon = false;
  bool deadDropped = false;
  AudioClip changesnd;
  bool audioPaused = false;
  std::vector<Ref<AudioSource>> aSources;  // element 1 is the weapon sound channel
  Ref<AudioSource> aSource;                // on the player, for the change sound
  Ref<GameObject> sunLightObj;
  int prevWepToGrenIndex = 0;
  bool pullGrenadeState = false;
  bool grenadeThrownState = false;
  bool offhandThrowActive = false;
  Ref<WeaponBehavior> GrenadeWeaponBehaviorComponent;
  float shellParentTime = 0.5f;
  float shellDzParentTime = 0.1f;
  float shellBtParentTime = 0.2f;
  int claimedGunIndex = 0;
  bool isClaimingGun = false;

  // The set-up; run on the first frame and again by the mission's weapon claim.
  void Start();
  Routine SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
  void DropWeapon(int weapon);
  void UpdateTotalWeapons();
  void GiveAllWeaponsAndAmmo();
  void Check_Ammunations();
  void ClaimGun(int index);
  Routine ClaimIt(int index);
  void Temp();
  void stopGunChange();
  Routine DisplayGrenadeSwitch();

  // The weapon of slot `index`; null for a slot out of range or without one.
  WeaponBehavior* Slot(int index) const;
  int SlotCount() const { return static_cast<int>(weaponOrder.size()); }

  void MarkClaimedGun(int gun) override;
  void RunWeaponSetUp() override;

  void FirstFrame() override;
  void Frame() override;
  void AfterFrame() override;

  static void Reflect(TypeBuilder<PlayerWeapons>& b);

 private:
  void HoldNextWeapon(double seconds);
  void HandleInput(float now);
  void WatchGrenade();
  int ScanPrevious() const;
  int ScanNext() const;
  bool SoundOn() const;
  WeaponBehavior* Grenade(int index) const;

  RoutineHandle setUpSelection_;
  int grenadeReleases_ = 0;  // the grenade weapon's counts when last looked at
  int grenadeThrows_ = 0;
};

}  // namespace hedgerow
