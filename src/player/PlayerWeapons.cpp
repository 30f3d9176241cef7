/*
 * Keeps the player's weapon slots and decides which one is in the hand. Start gathers the
 * components, fixes what is owned for the current mode and sets off the first selection. After
 * that Frame polls the grenade, passes input to HandleInput when acting is allowed, and refreshes
 * the lock-out flags from their time stamps. Changes of weapon go through the SelectWeapon
 * coroutine, which may refuse a request and otherwise lowers the old weapon, waits and raises the
 * new one. The flags dropWeapon, pullGrenadeState and offhandThrowActive link these steps across
 * frames, so the order in which they are set matters.
 */
#include "player/PlayerWeapons.h"

#include <string>

#include "core/Constants.h"
#include "core/GameNumbers.h"
#include "core/SettingsKeys.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraController.h"
#include "platform/fps/CharacterWalker.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/IronSights.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "player/InputControl.h"

namespace hedgerow {

namespace {

constexpr const char* kPistolSprint = "PistolSprinting";
constexpr const char* kRifleSprint = "RifleSprinting";
constexpr float kFastCrossFade = 0.00025f;
constexpr float kSprintClipSpeed = 1.5f;
// Both lowerings are offsets for the sights' switchMove. The larger one is used for a weapon
// marked verticalWeapon, unless the switch is to an off-hand grenade.
constexpr float kVerticalLowering = -1.2f;
constexpr float kLowering = -0.4f;
constexpr float kRaiseFrom = 0.3f;      // a weapon comes up from this far below
constexpr float kOffhandReturn = 0.5f;  // an off-hand return starts its lock-out this far back
constexpr float kDropTorque = 7.0f;

Animation* AnimationOf(GameObject* object) { return object ? object->GetComponent<Animation>() : nullptr; }

const char* SprintClip(const WeaponBehavior& weapon) { return weapon.PistolSprintAnim ? kPistolSprint : kRifleSprint; }

}  // namespace

// Callers may pass numbers worked out from a menu choice or a claim, so a number outside
// weaponOrder gives null instead of reading past the end, and callers test the result.
WeaponBehavior* PlayerWeapons::Slot(int index) const {
  if (index < 0 || index >= SlotCount()) return nullptr;
  GameObject* slot = weaponOrder[index].Get();
  return slot ? slot->GetComponent<WeaponBehavior>() : nullptr;
}

// The index counts within grenadeOrder, not within the slots. The slot of a grenade is its
// weaponNumber, which is what SelectWeapon needs.
WeaponBehavior* PlayerWeapons::Grenade(int index) const {
  if (index < 0 || index >= static_cast<int>(grenadeOrder.size())) return nullptr;
  GameObject* g = grenadeOrder[index].Get();
  return g ? g->GetComponent<WeaponBehavior>() : nullptr;
}

// Read from the store at each switch, so a changed setting counts from the next switch on. Only
// the value 1 means sound.
bool PlayerWeapons::SoundOn() const { return SettingsKeys::soundPref.Read(GetEngine().Store()) == 1; }

// Only notes the claim. Start acts on it in its last steps, so this has to be called before
// RunWeaponSetUp for that run to bring in the claimed gun.
void PlayerWeapons::MarkClaimedGun(int gun) {
  isClaimingGun = true;
  claimedGunIndex = gun;
}

void PlayerWeapons::RunWeaponSetUp() { Start(); }

void PlayerWeapons::FirstFrame() { Start(); }

// May run more than once: lists are cleared before they are filled, and the audio source, the
// ammunition display and the sun are not doubled. The order of the steps counts, since the grenade
// needs the slot numbers and the mode step may replace the selection begun before it.
void PlayerWeapons::Start() {
  Engine& engine = GetEngine();
  // 1. What the inventory works with.
  myTransform = &Object();
  if (GameObject* cam = engine.FindWithTag("MainCamera")) mainCamTransform = cam;
  if (GameObject* player = playerObj.Get()) {
    InputComponent = player->GetComponent<InputControl>();
    FPSWalkerComponent = player->GetComponent<CharacterWalker>();
    FPSPlayerComponent = player->GetComponent<FPSPlayer>();
    IronsightsComponent = player->GetComponentInChildren<IronSights>(true);
  }
  // An assigned cameraObj wins over the camera found by its tag.
  if (GameObject* cam = cameraObj ? cameraObj.Get() : mainCamTransform.Get())
    CameraControlComponent = cam->GetComponent<CameraController>();

  // 2. Weapon in hand, weapons under the holder, sound sources.
  CurrentWeaponBehaviorComponent = Slot(firstWeapon);
  weaponBehaviors.clear();
  for (WeaponBehavior* w : Object().GetComponentsInChildren<WeaponBehavior>(true)) weaponBehaviors.emplace_back(w);
  aSources.clear();
  for (AudioSource* s : Object().GetComponents<AudioSource>()) aSources.emplace_back(s);
  if (GameObject* player = playerObj.Get(); player && !aSource) {
    // Run again by a claim, the set-up keeps the source it made the first time.
    AudioSource* source = player->AddComponent<AudioSource>();
    // Not spatial, so the change sound is equally loud wherever the listener is.
    source->spatial = false;
    source->playOnActivate = false;
    aSource = source;
  }

  // 3. The ammunition display (one, however often the set-up runs).
  if (FPSPlayer* player = FPSPlayerComponent.Get(); player && !player->ammoGuiObj.Empty()) {
    if (ammoGuiObjInstance) engine.Destroy(ammoGuiObjInstance.Get());
    ammoGuiObjInstance = engine.Instantiate(player->ammoGuiObj, Vec3(0.0f), Object().Rotation());
  }

  // 4. Slot numbers.
  for (int i = 0; i < SlotCount(); ++i)
    if (WeaponBehavior* w = Slot(i)) w->weaponNumber = i;

  // 5. The grenade from the store.
  currentGrenade = 0;
  // Step 4 must have run by now: grenadeWeapon is copied from the weaponNumber given there, and
  // SelectWeapon later uses it as a slot index.
  GrenadeWeaponBehaviorComponent = Grenade(0);
  if (WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.Get()) {
    grenadeWeapon = grenade->weaponNumber;
    grenade->ammo = SettingsKeys::Grenade.Read(engine.Store());
    // The present counts become the baseline, so releases and throws made before this set-up are
    // not taken for new ones by WatchGrenade.
    grenadeReleases_ = grenade->pullsReleased;
    grenadeThrows_ = grenade->throwsDone;
  }

  // 6. The first weapon into the hand.
  WeaponBehavior* first = Slot(firstWeapon);
  // firstWeapon still has its earlier value here, as step 8 may change it only afterwards. If that
  // slot is not owned, the empty hand is chosen. The handle is kept so that step 8 can stop this
  // selection.
  setUpSelection_ = StartRoutine(SelectWeapon(first && first->haveWeapon ? firstWeapon : 0, false, false));

  // 7. The backup weapon is never dropped nor counted.
  if (WeaponBehavior* backup = Slot(backupWeapon)) {
    backup->droppable = false;
    backup->addsToTotalWeaps = false;
  }
  // Comes after the backup is taken out of the count, or totalWeapons would include it and
  // DropWeapon would never see the last counted weapon go.
  UpdateTotalWeapons();

  // 8. The slots the mode allows.
  const int mode = Constants::modeSelection_Index;
  switch (mode) {
    case Mode::Chapter1:
    case Mode::Chapter2:
    case Mode::Chapter4:
    case Mode::Chapter5:
    case Mode::Night:
    case Mode::Bike:
    case Mode::Car:
      // Menu guns count from 0 and slot 0 is the empty hand, so gunSelected 2 means slot 3.
      firstWeapon = Constants::gunSelected + 1;
      // The chosen gun cycles too, as a claimed or re-armed one does: the start's next-weapon hold
      // then reaches it even when a lower slot holds another gun the store has unlocked.
      if (WeaponBehavior* w = Slot(firstWeapon)) w->haveWeapon = w->cycleSelect = true;
      break;
    case Mode::Sniper:
    case Mode::FreeZombie:
    case Mode::FreeCivilian: {
      // The selection from step 6 may still be waiting. Left running, it could put its own weapon
      // in the hand after the one chosen here.
      if (setUpSelection_.Running()) StopRoutine(setUpSelection_);
      // Clearing cycleSelect is what keeps the player to one weapon. Check_Ammunations gives
      // haveWeapon back to slot 0 and to unlocked guns at the end of the set-up, but the scans and
      // SelectWeapon still turn down a slot that does not cycle.
      for (int i = 0; i < SlotCount(); ++i)
        if (WeaponBehavior* w = Slot(i)) w->haveWeapon = w->cycleSelect = w->addsToTotalWeaps = false;
      const int only = mode == Mode::Sniper ? 5 : 1;
      firstWeapon = only;
      if (WeaponBehavior* w = Slot(only)) w->haveWeapon = w->cycleSelect = true;
      setUpSelection_ = StartRoutine(SelectWeapon(only, false, false));
      break;
    }
    default:
      break;
  }

  // 9. Hold next-weapon, which moves on to the next owned slot once input is allowed.
  HoldNextWeapon(kStartHold);

  // 10. The sun.
  if (!sunLightObj)
    for (Light* light : engine.FindObjectsOfType<Light>())
      if (light->lightType == LightType::Directional && light->Object().ActiveInHierarchy()) {
        // The first active directional light is taken, and one already assigned is kept.
        sunLightObj = &light->Object();
        break;
      }

  // 11 to 13.
  Constants::transparent = false;
  // ClaimGun lets go of the hold begun in step 9 and starts its own after a delay, so it has to
  // follow that step.
  if (isClaimingGun) ClaimGun(claimedGunIndex);
  Check_Ammunations();
}

// Input counts only after 2.0 s of level time, so the 2.5 s hold of a set-up at level start is
// felt for about 0.5 s. That is less than the 0.87 s switch lock-out, so it moves on by one weapon
// and not by several.
void PlayerWeapons::HoldNextWeapon(double seconds) {
  if (InputControl* input = InputComponent.Get()) input->GunChange(1.0f);
  // The method is given by name, and Reflect registers it under the same name. Rename both
  // together, or the hold would not be ended.
  Invoke("stopGunChange", seconds);
}

void PlayerWeapons::stopGunChange() {
  if (InputControl* input = InputComponent.Get()) input->GunChange(0.0f);
}

// The grenade weapon only counts its releases and throws. Comparing the counts with those of the
// last look turns each change into one event, which is why they are stored again at the end.
void PlayerWeapons::WatchGrenade() {
  WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.Get();
  if (!grenade) return;
  // The grenade's throw input let go of, and its throw made. A tap too short for the grenade to
  // be pulled at all lets go too once the grenade is up, or no selection would ever pass again.
  if (grenade->pullsReleased != grenadeReleases_) pullGrenadeState = false;
  if (pullGrenadeState && currentWeapon == grenadeWeapon && InputComponent && !InputComponent->grenadeHold &&
      !grenade->Pulling())
    pullGrenadeState = false;
  // A throw counts here only during an off-hand throw. A grenade thrown in any other way does not
  // make Frame bring back the previous weapon.
  if (grenade->throwsDone != grenadeThrows_ && offhandThrowActive) grenadeThrownState = true;
  grenadeReleases_ = grenade->pullsReleased;
  grenadeThrows_ = grenade->throwsDone;
}

void PlayerWeapons::Frame() {
  const Time& time = GetTime();
  const float now = static_cast<float>(time.gameTime);
  // Looked at first, so that a throw found now starts the return to the previous weapon in this
  // same frame.
  WatchGrenade();

  if (grenadeThrownState) {
    StartRoutine(SelectWeapon(prevWepToGrenIndex, false, true));
    pullGrenadeState = grenadeThrownState = offhandThrowActive = false;
  }

  CharacterWalker* walker = FPSWalkerComponent.Get();
  FPSPlayer* player = FPSPlayerComponent.Get();
  WeaponBehavior* current = CurrentWeaponBehaviorComponent.Get();
  // Acting is barred early in the level, while paused, in the air with sprint active, during a
  // switch, while shooting and while holding an object. Shooting does not bar a player below 1 hit
  // point, because the death drop is made in HandleInput and would otherwise wait for the shooting
  // to end.
  const bool canAct = time.TimeSinceLevelLoad() > kInputAfter && time.timeScale > 0.0 &&
                      (!walker || walker->grounded || !walker->sprintActive) && !switching &&
                      (!current || !current->shooting || (player && player->hitPoints < 1.0f)) &&
                      (!walker || !walker->holdingObject);
  if (canAct && InputComponent) HandleInput(now);

  // Worked out anew from the time stamp: a switch begun at 10.0 s keeps this true until 10.87 s.
  // The input above was judged by the value of the frame before.
  switching = switchTime + kSwitchLockout > now;
  if (grenDisplayTime + kGrenadeDisplay < now) displayingGrenade = false;
  sprintSwitching = sprintSwitchTime + kSprintSwitchLockout > now;

  // The weapon sound channel stands still with the game.
  if (aSources.size() > 1)
    if (AudioSource* channel = aSources[1].Get()) {
      if (time.timeScale > 0.0) {
        // The flag marks a pause made here, so the channel is resumed once and only after such a
        // pause.
        if (audioPaused) {
          channel->UnPause();
          audioPaused = false;
        }
      } else if (channel->IsPlaying()) {
        channel->Pause();
        audioPaused = true;
      }
    }
}

// Needs InputComponent to be set, which Frame checks. The order is part of the behaviour: a drop
// made here can set dropWeapon, which the cycling further down reads in the same call.
void PlayerWeapons::HandleInput(float now) {
  InputControl& in = *InputComponent;
  CharacterWalker* walker = FPSWalkerComponent.Get();
  FPSPlayer* player = FPSPlayerComponent.Get();

  // Next grenade.
  if (in.selectGrenPress && !displayingGrenade) {
    auto usable = [&](int g) {
      WeaponBehavior* w = Grenade(g);
      return w && w->haveWeapon && w->ammo > 0;
    };
    // Tries just the next grenade, wrapping at the end: with three grenades, index 2 leads to 0.
    // If that one is not owned or has no ammunition it is not skipped, and the present grenade
    // stays chosen.
    int chosen = currentGrenade;
    if (currentGrenade + 1 >= static_cast<int>(grenadeOrder.size())) {
      if (usable(0)) chosen = 0;
    } else if (usable(currentGrenade + 1)) {
      chosen = currentGrenade + 1;
    }
    currentGrenade = chosen;
    GrenadeWeaponBehaviorComponent = Grenade(chosen);
    if (WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.Get()) {
      // The counts now belong to another weapon. Compared with the old grenade's counts they would
      // look like a release or a throw.
      grenadeReleases_ = grenade->pullsReleased;
      grenadeThrows_ = grenade->throwsDone;
    }
    if (usable(chosen)) {
      grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
      prevWepToGrenIndex = currentWeapon;
      displayingGrenade = true;
      grenDisplayTime = now;
      // Passed as off-hand so that a grenade outside the cycle is accepted. DisplayGrenadeSwitch
      // brings prevWepToGrenIndex back afterwards.
      StartRoutine(SelectWeapon(grenadeWeapon, true, false));
      StartRoutine(DisplayGrenadeSwitch());
    }
  }

  // Off-hand throw.
  WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.Get();
  // displayingGrenade may have been set just above, which keeps one frame from both showing a
  // grenade and starting a throw.
  if (grenadeWeapon != currentWeapon && grenade && grenade->ammo > 0 && !displayingGrenade && in.grenadeHold &&
      !pullGrenadeState) {
    if (WeaponBehavior* current = CurrentWeaponBehaviorComponent.Get()) current->CancelPull();
    // Set before the selection starts, because SelectWeapon reads it to leave out the change
    // sound.
    offhandThrowActive = true;
    prevWepToGrenIndex = currentWeapon;
    StartRoutine(SelectWeapon(grenadeWeapon, true, false));
    // Set only after the selection has been started: SelectWeapon refuses everything while this
    // flag is up, so the grenade itself would be turned down. It then shields the grenade from
    // other choices until it is let go.
    pullGrenadeState = true;
    grenadeThrownState = false;
  }

  // The grenade actions above are open during a sprint switch. Dropping, the death drop, cycling
  // and direct choice wait until it is over.
  if (sprintSwitching) return;

  // Drop.
  WeaponBehavior* current = CurrentWeaponBehaviorComponent.Get();
  if ((in.dropPress || in.xboxDpadDownPress) && currentWeapon != 0 && !pullGrenadeState &&
      !(walker && walker->sprintActive) && current && current->droppable && !current->dropWillDupe)
    DropWeapon(currentWeapon);

  // Death.
  current = CurrentWeaponBehaviorComponent.Get();
  if (player && player->hitPoints < 1.0f && !deadDropped) {
    if (current) {
      current->droppable = true;
      if (GameObject* flash = current->muzzleFlash.Get())
        if (auto* r = flash->GetComponent<Renderer>()) r->Hide();
    }
    // Must be set before the call, since DropWeapon recognises a death drop by it. It also keeps
    // the drop from being repeated in later frames.
    deadDropped = true;
    DropWeapon(currentWeapon);
  }

  // Cycling.
  const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPerson;
  // Third person shuts off cycling only; the holster and number keys below still work. The
  // dropWeapon case acts like a next-weapon press, so that another counted weapon replaces the one
  // dropped.
  if (!thirdPerson && GetTime().timeScale > 0.0) {
    if (in.mouseWheel < 0.0f || in.selectPrevPress || in.xboxDpadLeftPress) {
      if (const int slot = ScanPrevious(); slot >= 0) StartRoutine(SelectWeapon(slot, false, false));
    } else if (in.mouseWheel > 0.0f || in.selectNextPress || in.xboxDpadRightPress ||
               (dropWeapon && totalWeapons > 0)) {
      if (const int slot = ScanNext(); slot >= 0) StartRoutine(SelectWeapon(slot, false, false));
    }
  }

  // Direct choice.
  int chosen = -1;
  // Holstering goes before the number keys, and among those the lowest pressed wins. Keys beyond
  // the last slot are ignored: with 6 slots, keys 1 to 5 count.
  if (in.holsterPress) {
    chosen = 0;
  } else {
    const bool presses[] = {in.selectWeap1Press, in.selectWeap2Press, in.selectWeap3Press,
                            in.selectWeap4Press, in.selectWeap5Press, in.selectWeap6Press,
                            in.selectWeap7Press, in.selectWeap8Press, in.selectWeap9Press};
    for (int n = 1; n <= 9 && chosen < 0; ++n)
      if (presses[n - 1] && n <= SlotCount() - 1) chosen = n;
  }
  if (chosen >= 0 && chosen != currentWeapon) StartRoutine(SelectWeapon(chosen, false, false));
}

// Searches downwards from the hand, then from the top. If slots 1, 3 and 5 fit, 3 leads to 1 and 1
// leads round to 5. Gives -1 when no other slot fits.
int PlayerWeapons::ScanPrevious() const {
  auto fits = [&](int i) {
    const WeaponBehavior* w = Slot(i);
    return w && w->haveWeapon && w->cycleSelect && i != currentWeapon;
  };
  if (currentWeapon > 0)
    for (int i = currentWeapon; i >= 0; --i)
      if (fits(i)) return i;
  for (int i = SlotCount() - 1; i >= 0; --i)
    if (fits(i)) return i;
  return -1;
}

int PlayerWeapons::ScanNext() const {
  auto fits = [&](int i) {
    const WeaponBehavior* w = Slot(i);
    // After a drop the backup is passed over, as DropWeapon itself brings it up when no counted
    // weapon is left.
    if (dropWeapon && i == backupWeapon) return false;
    return w && w->haveWeapon && w->cycleSelect && i != currentWeapon;
  };
  const int last = SlotCount() - 1;
  if (currentWeapon < last)
    for (int i = currentWeapon; i <= last; ++i)
      if (fits(i)) return i;
  // The last slot can be left out on the way round: the upward search has already tried it, or it
  // is the one in hand.
  for (int i = 0; i < last; ++i)
    if (fits(i)) return i;
  return -1;
}

// Puts slot `index` in the hand. isOffhandThrow lets in a weapon that does not cycle, and
// endOffhandThrow marks the return from a grenade. A refused request ends before the lock-out
// starts and leaves the weapon in hand as it was.
Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
  const Time& time = GetTime();
  WeaponBehavior* current = CurrentWeaponBehaviorComponent.Get();
  CameraAnimationComponent = AnimationOf(mainCamTransform.Get());
  WeaponMeshAnimationComponent = current ? AnimationOf(current->weaponMesh.Get()) : nullptr;
  WeaponObjAnimationComponent = current ? AnimationOf(&current->Object()) : nullptr;
  // Cleared ahead of the checks, so even a refused choice uses up the request a drop has made for
  // the next weapon.
  dropWeapon = false;

  WeaponBehavior* chosen = Slot(index);
  if (!chosen) co_return;
  // Slot 0 is excepted because choosing any other slot takes its haveWeapon away; without the
  // exception the player could not holster.
  if (!chosen->haveWeapon && index != 0) co_return;
  if (!chosen->cycleSelect && !isOffhandThrow) co_return;
  CharacterWalker* walker = FPSWalkerComponent.Get();
  if ((walker && walker->hideWeapon) || pullGrenadeState) co_return;

  // While a weapon is in hand the empty hand counts as not owned, so the scans do not stop at it.
  if (index != 0)
    if (WeaponBehavior* empty = Slot(0)) empty->haveWeapon = false;
  if (FPSPlayer* player = FPSPlayerComponent.Get()) player->zoomed = false;
  IronSights* sights = IronsightsComponent.Get();
  if (current) {
    if (current->useLight) {
      if (Renderer* cone = current->lightConeMesh.Get()) cone->Hide();
      if (Light* spot = current->spot.Get()) spot->SetEnabled(false);
      if (Light* point = current->point.Get()) point->SetEnabled(false);
    }
    // A reload under way is abandoned.
    Animation* mesh = WeaponMeshAnimationComponent.Get();
    if (current->bulletsPerClip != current->bulletsToReload && mesh && mesh->State("Neutral") && sights &&
        sights->reloading) {
      mesh->Play("Neutral");
      mesh->State("Neutral")->speed = 1.5f;
      current->bulletsReloaded = 0;
    }
    if (sights) sights->reloading = false;
    current->StopReload();
  }
  // Stamped before the wait below, so the 0.87 s lock-out also covers the 0.2 s of lowering.
  switchTime = static_cast<float>(time.gameTime);

  // Selections made by a set-up in the first second of the level bring neither the change sound
  // nor the camera movement.
  if (time.TimeSinceLevelLoad() > kSoundAfter) {
    if (!offhandThrowActive && !displayingGrenade && SoundOn())
      if (AudioSource* source = aSource.Get(); source && !changesnd.Empty()) source->PlayOneShot(changesnd, 1.0f);
    if (Animation* camera = CameraAnimationComponent.Get())
      if (AnimationState* clip = camera->State("CameraSwitch")) {
        clip->speed = 1.0f;
        camera->Rewind("CameraSwitch");
        camera->CrossFade("CameraSwitch", 0.1f);
      }
  }

  // The weapon in hand goes down.
  if (current)
    if (Animation* anim = WeaponObjAnimationComponent.Get())
      if (AnimationState* clip = anim->State(SprintClip(*current))) {
        // The end of the sprint clip serves as the lowered pose. A running or prone-moving player
        // goes straight to it; otherwise the clip is played forward from its start.
        if (walker && (walker->canRun || walker->proneMove)) {
          clip->SetNormalizedTime(1.0);
        } else {
          clip->SetNormalizedTime(0.0);
          clip->speed = kSprintClipSpeed;
          anim->CrossFade(clip->name, kFastCrossFade);
        }
      }

  if (time.TimeSinceLevelLoad() > kInputAfter) {
    if (sights)
      sights->switchMove = current && current->verticalWeapon && !isOffhandThrow ? kVerticalLowering : kLowering;
    // Without this wait the old weapon would vanish at once. In the first 2 s of the level it is
    // skipped, and the change is made in one go.
    co_await WaitForSeconds(kLowerTime);
    // Anything may have gone meanwhile.
    walker = FPSWalkerComponent.Get();
    sights = IronsightsComponent.Get();
  }

  // Each slot is looked up again, and the pointers taken before the wait for the old and the
  // chosen weapon are not used from here on, since those objects may be gone. The loop goes
  // through all slots so that those not chosen are switched off.
  for (int i = 0; i < SlotCount(); ++i) {
    GameObject* slot = weaponOrder[i].Get();
    WeaponBehavior* w = Slot(i);
    if (!slot || !w) continue;
    Animation* anim = AnimationOf(slot);
    CurWeaponObjAnimationComponent = anim;
    AnimationState* clip = anim ? anim->State(SprintClip(*w)) : nullptr;
    if (i == index) {
      if (sights) {
        sights->gun = slot;
        sights->gunObj = slot;
        sights->weaponBehavior = w;
      }
      if (FPSPlayer* player = FPSPlayerComponent.Get()) player->currentWeapon = w;
      if (CameraController* camera = CameraControlComponent.Get()) camera->gun = w;
      CurrentWeaponBehaviorComponent = w;
      slot->SetActive(true);
      if (endOffhandThrow) {
        w->isOffhandThrow = true;
        // Dating the switch back by 0.5 s leaves 0.37 s of the 0.87 s lock-out, so the player can
        // act sooner after a grenade than after an ordinary switch.
        switchTime = static_cast<float>(time.gameTime) - kOffhandReturn;
      }
      w->InitializeWeapon();
      // Until this point currentWeapon still names the old slot, also during the lowering wait.
      currentWeapon = index;
      const Vec3 p = slot->LocalPosition();
      slot->SetLocalPosition(Vec3(0.0f, p.y - kRaiseFrom, 0.0f));
      if (time.TimeSinceLevelLoad() > kInputAfter && sights) sights->switchMove = 0.0f;
      if (clip) {
        clip->SetNormalizedTime(1.0);
        // Played backwards from its end, the clip raises the weapon. For a running or prone-moving
        // player it goes forward instead and so stays at the end.
        clip->speed = walker && (walker->canRun || walker->proneMove) ? kSprintClipSpeed : -kSprintClipSpeed;
        anim->CrossFade(clip->name, kFastCrossFade);
      }
    } else {
      // The slot is moved to the holder and posed at the clip's end before being switched off, so
      // it is in the lowered pose when next chosen.
      slot->SetPosition(Object().Position());
      if (clip) clip->SetNormalizedTime(1.0);
      w->sprintState = true;
      slot->SetActive(false);
    }
  }
}

// Takes the weapon away and throws its drop object, if it has one. While counted weapons remain it
// does not choose the next one but leaves dropWeapon set for the cycling in HandleInput.
void PlayerWeapons::DropWeapon(int weapon) {
  WeaponBehavior* dropped = Slot(weapon);
  if (!dropped) return;
  Engine& engine = GetEngine();
  FPSPlayer* player = FPSPlayerComponent.Get();
  CharacterWalker* walker = FPSWalkerComponent.Get();
  const bool deathDrop = deadDropped && player && player->hitPoints < 1.0f;

  dropped->haveWeapon = false;
  if (aSources.size() > 1)
    if (AudioSource* channel = aSources[1].Get()) channel->Stop();

  const float forward = walker ? walker->inputY : 0.0f;
  float strength;
  if (deathDrop)
    strength = forward > 0.0f ? 4.0f : 2.0f;
  else
    strength = forward > 0.0f ? 8.0f : (forward < 0.0f ? 2.0f : 4.0f);

  // Giving up the empty hand or the backup does not call for a next weapon, except that a death
  // drop of the backup sets the flag too.
  if (currentWeapon != 0 && (currentWeapon != backupWeapon || deathDrop)) dropWeapon = true;
  // Recounted after haveWeapon is cleared, because the choice at the end depends on the total
  // without this weapon.
  UpdateTotalWeapons();

  if (!dropped->weaponDropObj.Empty()) {
    GameObject* camera = mainCamTransform ? mainCamTransform.Get() : (cameraObj ? cameraObj.Get() : &Object());
    GameObject* body = playerObj ? playerObj.Get() : &Object();
    const Vec3 ahead = body->Forward();
    // Starts a little in front of the camera and below it, and is pushed the way the body faces,
    // not the way the camera looks up or down.
    const Vec3 at = camera->Position() + ahead * 0.25f - Vec3(0.0f, 0.25f, 0.0f);
    if (GameObject* thrown = engine.Instantiate(dropped->weaponDropObj, at, camera->Rotation()))
      if (auto* rb = thrown->GetComponent<Rigidbody>()) {
        rb->AddForce(ahead * strength, ForceMode::Impulse);
        const float spinUp = engine.GetRandom().Value() > 0.5f ? kDropTorque : -kDropTorque;
        const float spinRight = engine.GetRandom().Value() > 0.5f ? kDropTorque : -kDropTorque;
        rb->AddTorque(thrown->Up() * spinUp, ForceMode::Impulse);
        rb->AddTorque(thrown->Right() * spinRight, ForceMode::Impulse);
      }
  }

  if (deathDrop) {
    StartRoutine(SelectWeapon(0, false, false));
    return;
  }
  // Reached by a living player. Only when the last counted weapon has gone is a replacement chosen
  // here: the backup if owned and the player has more than 1 hit point, else the empty hand.
  if (totalWeapons > 0 || currentWeapon == 0 || currentWeapon == backupWeapon) return;
  WeaponBehavior* backup = Slot(backupWeapon);
  if (backup && backup->haveWeapon && player && player->hitPoints > 1.0f)
    StartRoutine(SelectWeapon(backupWeapon, false, false));
  else
    StartRoutine(SelectWeapon(0, false, false));
}

// Starts at 1 to leave out the empty hand. With slots 1, 3 and 4 owned and slot 1 the backup, the
// total is 2.
void PlayerWeapons::UpdateTotalWeapons() {
  totalWeapons = 0;
  for (int i = 1; i < SlotCount(); ++i)
    if (WeaponBehavior* w = Slot(i); w && w->haveWeapon && w->addsToTotalWeaps) ++totalWeapons;
}

// Goes through the weapons found under the holder by the last set-up, not through the slots.
// cycleSelect is left alone, so a weapon outside the cycle still cannot be chosen in the ordinary
// way.
void PlayerWeapons::GiveAllWeaponsAndAmmo() {
  for (auto& ref : weaponBehaviors)
    if (WeaponBehavior* w = ref.Get()) {
      w->haveWeapon = true;
      w->ammo = w->maxAmmo;
    }
}

// Gives ownership and never takes it away. Store entries 1 to 5 stand for slots 2 to 6, so entry 3
// gives slot 4; slot 1 is not looked up. cycleSelect stays as it was.
void PlayerWeapons::Check_Ammunations() {
  if (WeaponBehavior* empty = Slot(0)) empty->haveWeapon = true;
  const SettingsStore& store = GetEngine().Store();
  for (int g = 1; g <= 5; ++g) {
    if (SettingsKeys::Gun_Unlocked_.Read(store, g) == 0) continue;
    WeaponBehavior* w = Slot(g + 1);
    if (!w) continue;
    w->haveWeapon = true;
    GetEngine().GetLog().Info("PlayerWeapons: unlocked gun owned: " + w->Object().Name());
  }
}

void PlayerWeapons::ClaimGun(int index) {
  // The hold is let go by hand because the next line cancels the timer that would have done so;
  // otherwise next-weapon would stay pressed.
  if (InputControl* input = InputComponent.Get()) input->GunChange(0.0f);
  CancelInvoke();
  StartRoutine(ClaimIt(index));
}

// Makes the claimed gun owned and part of the cycle before the hold begins, so that the scan can
// stop at it. The gun is not selected directly: the hold moves on to the next slot that fits.
Routine PlayerWeapons::ClaimIt(int index) {
  co_await WaitForSeconds(kClaimDelay);
  firstWeapon = index + 1;
  if (WeaponBehavior* w = Slot(firstWeapon)) w->haveWeapon = w->cycleSelect = true;
  HoldNextWeapon(0.5);
}

void PlayerWeapons::Temp() {
  if (isClaimingGun) {
    firstWeapon = claimedGunIndex + 1;
    if (WeaponBehavior* w = Slot(firstWeapon)) w->haveWeapon = w->cycleSelect = true;
    HoldNextWeapon(1.5);
    return;
  }
  // Clears out earlier timers and coroutines first. An old timer could end the new hold too soon,
  // and a selection or grenade return still waiting could replace the gun chosen here.
  CancelInvoke();
  StopAllRoutines();
  const int slot = Constants::gunSelected + 1;
  if (WeaponBehavior* w = Slot(slot)) w->haveWeapon = w->cycleSelect = true;
  StartRoutine(SelectWeapon(slot, false, false));
  HoldNextWeapon(0.5);
}

// Returns after 1 s, while displayingGrenade stays up for 2 s. The return is therefore silent, and
// no other grenade can be shown or thrown off-hand until the display time is over.
Routine PlayerWeapons::DisplayGrenadeSwitch() {
  co_await WaitForSeconds(1.0);
  StartRoutine(SelectWeapon(prevWepToGrenIndex, false, true));
}

void PlayerWeapons::AfterFrame() {
  // Only the position follows the camera; the holder's rotation is not touched here.
  if (GameObject* camera = mainCamTransform.Get()) Object().SetPosition(camera->Position());
}

void PlayerWeapons::Reflect(TypeBuilder<PlayerWeapons>& b) {
  using C = PlayerWeapons;
  // The selection handle and the two grenade counts are not listed; Start sets them anew while
  // running.
  b.Field("playerObj", &C::playerObj)
      .Field("cameraObj", &C::cameraObj)
      .Field("InputComponent", &C::InputComponent)
      .Field("FPSWalkerComponent", &C::FPSWalkerComponent)
      .Field("FPSPlayerComponent", &C::FPSPlayerComponent)
      .Field("CurrentWeaponBehaviorComponent", &C::CurrentWeaponBehaviorComponent)
      .Field("IronsightsComponent", &C::IronsightsComponent)
      .Field("CameraControlComponent", &C::CameraControlComponent)
      .Field("WeaponMeshAnimationComponent", &C::WeaponMeshAnimationComponent)
      .Field("WeaponObjAnimationComponent", &C::WeaponObjAnimationComponent)
      .Field("CurWeaponObjAnimationComponent", &C::CurWeaponObjAnimationComponent)
      .Field("CameraAnimationComponent", &C::CameraAnimationComponent)
      .Field("firstWeapon", &C::firstWeapon)
      .Field("maxWeapons", &C::maxWeapons)
      .Field("backupWeapon", &C::backupWeapon)
      .Field("grenadeWeapon", &C::grenadeWeapon)
      .Field("totalWeapons", &C::totalWeapons)
      .Field("currentWeapon", &C::currentWeapon)
      .Field("currentGrenade", &C::currentGrenade)
      .Field("weaponOrder", &C::weaponOrder)
      .Field("weaponBehaviors", &C::weaponBehaviors)
      .Field("grenadeOrder", &C::grenadeOrder)
      .Field("ammoGuiObjInstance", &C::ammoGuiObjInstance)
      .Field("myTransform", &C::myTransform)
      .Field("mainCamTransform", &C::mainCamTransform)
      .Field("waterMuzzleFlashColor", &C::waterMuzzleFlashColor)
      .Field("shadeColor", &C::shadeColor)
      .Field("switchTime", &C::switchTime)
      .Field("sprintSwitchTime", &C::sprintSwitchTime)
      .Field("switching", &C::switching)
      .Field("displayingGrenade", &C::displayingGrenade)
      .Field("grenDisplayTime", &C::grenDisplayTime)
      .Field("sprintSwitching", &C::sprintSwitching)
      .Field("proneMove", &C::proneMove)
      .Field("dropWeapon", &C::dropWeapon)
      .Field("deadDropped", &C::deadDropped)
      .Field("changesnd", &C::changesnd)
      .Field("audioPaused", &C::audioPaused)
      .Field("aSources", &C::aSources)
      .Field("aSource", &C::aSource)
      .Field("sunLightObj", &C::sunLightObj)
      .Field("prevWepToGrenIndex", &C::prevWepToGrenIndex)
      .Field("pullGrenadeState", &C::pullGrenadeState)
      .Field("grenadeThrownState", &C::grenadeThrownState)
      .Field("offhandThrowActive", &C::offhandThrowActive)
      .Field("GrenadeWeaponBehaviorComponent", &C::GrenadeWeaponBehaviorComponent)
      .Field("shellParentTime", &C::shellParentTime)
      .Field("shellDzParentTime", &C::shellDzParentTime)
      .Field("shellBtParentTime", &C::shellBtParentTime)
      .Field("claimedGunIndex", &C::claimedGunIndex)
      .Field("isClaimingGun", &C::isClaimingGun)
      .Op("Start", &C::Start)
      .Op("DropWeapon", &C::DropWeapon)
      .Op("UpdateTotalWeapons", &C::UpdateTotalWeapons)
      .Op("GiveAllWeaponsAndAmmo", &C::GiveAllWeaponsAndAmmo)
      .Op("Check_Ammunations", &C::Check_Ammunations)
      .Op("ClaimGun", &C::ClaimGun)
      .Op("Temp", &C::Temp)
      .Op("stopGunChange", &C::stopGunChange);
}

}  // namespace hedgerow
