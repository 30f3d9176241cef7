/*
 * Plays the weapon slots through the engine with simulated buttons and axes and reads the slots'
 * state afterwards. Most tests call Start with a mode, the menu gun, the unlocked guns and the
 * grenade stock, then Settle, so that the set-up's own next-weapon hold is over before the test
 * presses anything. Gun numbers sit one below their slots: menu gun 3 is slot 4. Slot 0 is the
 * empty hand, slot 1 the backup and slot 7 the grenade. Tests that loop over cases reset the
 * statics and the store before each Start, so no case inherits ownership or stock from the one
 * before.
 */
#include <string>
#include <vector>

#include "PlayerWeaponsFixture.h"
#include "mission/RegisterMissionRules.h"
#include "mission/SceneUIManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"

namespace hedgerow::test {
namespace {

// The mode outranks the menu gun: mode 0 with gun 3 starts on slot 4, while mode 5 with the same
// gun starts on slot 1. There, unlocked gun 2 adds slot 3 to the owned slots but not to the
// cycling ones.
TEST_F(PlayerWeaponsTest, ModeDecidesTheSlotsAndTheWeaponInHand) {
  struct Case {
    int mode;
    int gun;
    std::vector<int> unlocked;
    int firstWeapon;
    int inHand;                // after the set-up's next-weapon hold
    std::vector<int> owned;    // slots 0 .. 6
    std::vector<int> cycling;  // owned slots that take part in cycling
  } cases[] = {
      // The chosen gun's slot is owned; the hold moves on from the empty hand to it.
      {0, 3, {}, 4, 4, {4}, {4}},
      {7, 0, {}, 1, 1, {1}, {1}},
      // The sniper chapter: slot 5 is the only one that cycles.
      {2, 0, {}, 5, 5, {0, 5}, {5}},
      // Free modes: slot 1; an unlocked gun is owned but does not cycle; the empty hand is owned.
      {5, 3, {2}, 1, 1, {0, 1, 3}, {1}},
      {6, 0, {}, 1, 1, {0, 1}, {1}},
  };
  for (const Case& c : cases) {
    ResetStatics();
    engine.Store().DeleteAll();
    Start(c.mode, c.gun, c.unlocked);
    // This has to be checked before Settle, which would hide whether the weapon was up straight
    // after Start or came only with the hold.
    if (c.mode == 2 || c.mode == 5 || c.mode == 6) {
      EXPECT_EQ(weapons->currentWeapon, c.firstWeapon) << "mode " << c.mode << ": brought up at once";
    }
    Settle();
    EXPECT_EQ(weapons->firstWeapon, c.firstWeapon) << "mode " << c.mode;
    EXPECT_EQ(weapons->currentWeapon, c.inHand) << "mode " << c.mode;
    std::vector<int> owned, cycling;
    // Stops at 6 because slot 7, the grenade, is not part of the table.
    for (int i = 0; i <= 6; ++i) {
      if (Owned(i)) owned.push_back(i);
      if (Owned(i) && SlotWeapon(i)->cycleSelect) cycling.push_back(i);
    }
    EXPECT_EQ(owned, c.owned) << "mode " << c.mode;
    EXPECT_EQ(cycling, c.cycling) << "mode " << c.mode;
    // Weapon numbers must equal slot indexes in the whole row, the grenade's included.
    for (int i = 0; i < weapons->SlotCount(); ++i) EXPECT_EQ(SlotWeapon(i)->weaponNumber, i);
    EXPECT_EQ(At("Player/Weapons/Slot" + std::to_string(c.inHand))->ActiveSelf(), true);
    EXPECT_EQ(player->currentWeapon.Get(), SlotWeapon(c.inHand)) << "the framework holds the same weapon";
  }
}

TEST_F(PlayerWeaponsTest, UnlockedGunsAreOwnedAndNamedInTheLog) {
  // Unlocked guns 1 to 5 map to slots 2 to 6; menu gun 0 is slot 1, the backup.
  Start(0, 0, {1, 2, 3, 4, 5});
  for (int slot = 2; slot <= 6; ++slot) {
    EXPECT_TRUE(Owned(slot)) << slot;
    EXPECT_TRUE(Logged("unlocked gun owned: Slot" + std::to_string(slot))) << slot;
  }
  // There was no Settle here, so the empty hand has not been left yet and still counts as owned.
  EXPECT_TRUE(Owned(0));
  weapons->UpdateTotalWeapons();  // as a pick-up does; the set-up counted before the unlocked guns
  EXPECT_EQ(weapons->totalWeapons, 5) << "slots 2 to 6; the backup never counts";
  EXPECT_FALSE(SlotWeapon(1)->droppable);
}

// The steps form one chain: each row starts from the weapon the row before left in hand, so rows
// cannot be reordered or removed alone. From slot 1 the presses give 3, 5, 1, then 5 and 3
// backwards.
TEST_F(PlayerWeaponsTest, CyclingWrapsOverOwnedSlotsAndDirectChoiceGoesStraightThere) {
  Start(0, 0, {2, 4});  // slots 1, 3 and 5 owned
  Settle();
  EXPECT_EQ(weapons->currentWeapon, 1) << "the set-up's hold moved from the empty hand to the next owned slot";
  struct Step {
    std::string button;
    int expected;
  } steps[] = {
      {"Select Next Weapon", 3},     {"Select Next Weapon", 5},
      {"Select Next Weapon", 1},      // wraps; the empty hand lost its ownership on leaving it
      {"Select Previous Weapon", 5},  // wraps downward past the grenade, which does not cycle
      {"Select Previous Weapon", 3}, {"Select Weapon 5", 5},
      {"Select Weapon 2", 5},                                 // not owned: refused
      {"Holster Weapon", 0},         {"Select Weapon 9", 0},  // beyond the slots: never chosen
      {"Select Weapon 1", 1},
  };
  for (const Step& s : steps) {
    Tap(s.button);
    EXPECT_EQ(weapons->currentWeapon, s.expected) << s.button;
  }
  // The axis stays at 1 for the whole 1.2 s. Only its rise may count: one press goes from slot 1
  // to slot 3, a repeated one would go on to 5.
  In().SetAxis("Xbox Dpad X", 1.0f);
  Seconds(1.2);
  EXPECT_EQ(weapons->currentWeapon, 3) << "the pad's right press is a next-weapon press, once";
}

// Menu gun 2 is slot 3, the weapon dropped in each case. With no other gun left, the hand falls
// back to slot 1 only if the backup is owned and the player has more than 1 hit point; otherwise
// it ends empty. Unlocked gun 4 is slot 5, which the scan reaches from 3 without using the backup.
TEST_F(PlayerWeaponsTest, DropsFollowTheBackupRules) {
  struct Case {
    const char* name;
    std::vector<int> unlocked;
    bool backupOwned;
    float hitPoints;
    int expected;
  } cases[] = {
      {"last gun, backup owned", {}, true, 100.0f, 1},
      {"last gun, backup dropped", {}, false, 100.0f, 0},
      {"last gun, 1 hit point", {}, true, 1.0f, 0},
      {"another gun left", {4}, true, 100.0f, 5},  // the scan moves on and passes over the backup
  };
  for (const Case& c : cases) {
    ResetStatics();
    engine.Store().DeleteAll();
    Start(0, 2, c.unlocked);
    Settle();
    ASSERT_EQ(weapons->currentWeapon, 3) << c.name;
    // Set after Settle, so these are the values in force when the drop is made. The set-up for a
    // menu gun does not itself grant the backup.
    SlotWeapon(1)->haveWeapon = c.backupOwned;
    player->hitPoints = c.hitPoints;
    Tap("Drop Weapon");
    EXPECT_FALSE(Owned(3)) << c.name;
    EXPECT_EQ(weapons->currentWeapon, c.expected) << c.name;
    EXPECT_NE(engine.Find("Dropped"), nullptr) << c.name << ": the gun is thrown down";
  }
}

TEST_F(PlayerWeaponsTest, TheBackupAndTheEmptyHandCannotBeDropped) {
  Start(0, 0);
  Settle();
  ASSERT_EQ(weapons->currentWeapon, 1);
  Tap("Drop Weapon");
  EXPECT_TRUE(Owned(1)) << "the backup is not droppable";

  Tap("Holster Weapon");
  ASSERT_EQ(weapons->currentWeapon, 0);
  // With the flag forced on, the refusal must come from the slot being the empty hand and not from
  // its droppable setting.
  SlotWeapon(0)->droppable = true;
  Tap("Drop Weapon");
  EXPECT_EQ(weapons->currentWeapon, 0);
  EXPECT_EQ(engine.Find("Dropped"), nullptr) << "the empty hand has nothing to drop";

  Tap("Select Weapon 1");
  ASSERT_EQ(weapons->currentWeapon, 1);
  // Calls the drop directly instead of pressing the button. The second that follows gives a late
  // selection time to show itself.
  weapons->DropWeapon(1);  // as a pick-up would
  EXPECT_FALSE(weapons->dropWeapon) << "dropping the backup starts no scan";
  Seconds(1.0);
  EXPECT_EQ(weapons->currentWeapon, 1) << "and no follow-up selection";
}

TEST_F(PlayerWeaponsTest, DeathDropsTheWeaponInHandOnceAndEmptiesTheHand) {
  Start(0, 2);
  Settle();
  // Zero hit points are enough to set off the drop; no button is pressed. Slot 3 leaves the hand
  // and its ownership goes with it.
  player->hitPoints = 0.0f;
  Seconds(1.0);
  EXPECT_TRUE(weapons->deadDropped);
  EXPECT_FALSE(Owned(3));
  EXPECT_EQ(weapons->currentWeapon, 0);
  EXPECT_TRUE(SlotWeapon(3)->droppable) << "made droppable to go";
  // Hands the dead player a second weapon that could be dropped, so a death drop that ran again
  // would leave a second object.
  SlotWeapon(1)->haveWeapon = true;
  SlotWeapon(1)->droppable = true;
  Tap("Select Weapon 1");
  Seconds(1.0);
  int dropped = 0;
  // Counts the objects because Find could only show that at least one exists, not that there is
  // exactly one.
  engine.VisitObjects([&](GameObject& o) { dropped += o.Name() == "Dropped"; });
  EXPECT_EQ(dropped, 1) << "one drop per life";
}

TEST_F(PlayerWeaponsTest, GrenadeWithoutAmmunitionIsSkippedAndCannotBeThrownOffHand) {
  Start(0, 0, {}, /*grenades=*/0);
  Settle();
  EXPECT_EQ(SlotWeapon(7)->ammo, 0) << "the grenade's stock is the store's";
  // The throw button is held while the next-grenade button is tapped, so both ways to the grenade
  // are tried against an empty stock.
  In().SetVirtualButton("Throw Grenade", true);
  Tap("Select Next Grenade");
  EXPECT_EQ(weapons->currentWeapon, 1);
  EXPECT_FALSE(weapons->pullGrenadeState);
  EXPECT_FALSE(weapons->displayingGrenade);
}

// Holding the button brings up slot 7 and remembers slot 1 in prevWepToGrenIndex; letting go
// throws. The stock falls from 2 to 1, slot 1 returns and the three throw states clear, all within
// half a second of the release.
TEST_F(PlayerWeaponsTest, OffHandGrenadeIsThrownAndThePreviousWeaponComesBack) {
  Start(0, 0, {}, /*grenades=*/2);
  Settle();
  ASSERT_EQ(SlotWeapon(7)->ammo, 2);
  In().SetVirtualButton("Throw Grenade", true);
  Seconds(0.6);
  EXPECT_TRUE(weapons->pullGrenadeState);
  EXPECT_TRUE(weapons->offhandThrowActive);
  EXPECT_EQ(weapons->currentWeapon, 7);
  EXPECT_EQ(weapons->prevWepToGrenIndex, 1);
  In().SetVirtualButton("Throw Grenade", false);
  Seconds(0.5);
  EXPECT_NE(engine.Find("Thrown"), nullptr);
  EXPECT_EQ(SlotWeapon(7)->ammo, 1);
  EXPECT_EQ(weapons->currentWeapon, 1) << "back to the weapon held before";
  EXPECT_FALSE(weapons->pullGrenadeState || weapons->grenadeThrownState || weapons->offhandThrowActive);
  EXPECT_TRUE(SlotWeapon(1)->isOffhandThrow);
}

TEST_F(PlayerWeaponsTest, ShortGrenadeTapLeavesTheGrenadeUpAndSwitchingFree) {
  Start(0, 0, {}, /*grenades=*/2);
  Settle();
  In().SetVirtualButton("Throw Grenade", true);
  // Two frames are too short for the grenade to come up, so the release arrives before any pull
  // has begun.
  Frames(2);
  In().SetVirtualButton("Throw Grenade", false);  // let go before the grenade is up
  Seconds(1.0);
  EXPECT_EQ(weapons->currentWeapon, 7);
  EXPECT_FALSE(weapons->pullGrenadeState);
  EXPECT_EQ(engine.Find("Thrown"), nullptr) << "nothing was thrown";
  // A direct choice must still work, which shows that the aborted throw left nothing holding the
  // switch back.
  Tap("Select Weapon 1");
  EXPECT_EQ(weapons->currentWeapon, 1);
}

TEST_F(PlayerWeaponsTest, NextGrenadeShowsTheGrenadeThenReturns) {
  Start(0, 0, {}, /*grenades=*/1);
  Settle();
  // Only shows the grenade, with no throw. It is in hand about half a second after the tap, and a
  // second later slot 1 is back.
  In().TapButton("Select Next Grenade");
  Frames(2);
  EXPECT_TRUE(weapons->displayingGrenade);
  Seconds(0.5);
  EXPECT_EQ(weapons->currentWeapon, 7);
  Seconds(1.0);
  EXPECT_EQ(weapons->currentWeapon, 1) << "shown for a second, then the previous slot again";
}

// The cases lie on either side of two thresholds in level time. Between 0.5 s and 1.5 s the change
// sound begins to play; between 1.5 s and 2.6 s the switch begins to wait for the old weapon to be
// lowered.
TEST_F(PlayerWeaponsTest, ChangeSoundAndLoweringWaitDependOnLevelTime) {
  struct Case {
    double at;  // level time of the selection
    bool sound;
    bool atOnce;  // the weapon is in hand in the same frame
  } cases[] = {{0.5, false, true}, {1.5, true, true}, {2.6, true, false}};
  for (const Case& c : cases) {
    ResetStatics();
    engine.Store().DeleteAll();
    Start(0, 0, {2});  // slot 3 owned
    // Pending calls and the next-weapon hold are removed together, since either could switch
    // weapons, and play a sound, before the moment under test.
    weapons->CancelInvoke();
    input->GunChange(0.0f);  // no hold: the test chooses when
    const double loaded = engine.GetTime().levelLoadGameTime;
    while (engine.GetTime().gameTime - loaded < c.at) Frames(1);
    const int sounds = ChangeSounds();
    // Picks whichever of slots 1 and 3 is not in hand, because choosing the held weapon again
    // would show no change.
    const int target = weapons->currentWeapon == 3 ? 1 : 3;
    // The routine runs up to its first wait inside this call, so the two checks after it see the
    // state of the same frame.
    weapons->StartRoutine(weapons->SelectWeapon(target, false, false));
    EXPECT_EQ(ChangeSounds() > sounds, c.sound) << c.at;
    EXPECT_EQ(weapons->currentWeapon == target, c.atOnce) << c.at;
    Seconds(0.3);
    EXPECT_EQ(weapons->currentWeapon, target) << c.at;
  }
}

TEST_F(PlayerWeaponsTest, StoppedTimeBlocksInputAndPausesTheWeaponChannelOnce) {
  Start(0, 0, {2});
  Settle();
  auto* channel = weapons->aSources.at(1).Get();
  ASSERT_NE(channel, nullptr);
  channel->Play();
  const int inHand = weapons->currentWeapon;
  // The weapon in hand alone could hide a switch that began and did not finish; an unchanged
  // switchTime rules that out.
  const float switched = weapons->switchTime;
  engine.SetTimeScale(0.0);
  Tap("Select Next Weapon");
  Tap("Holster Weapon");
  EXPECT_EQ(weapons->currentWeapon, inHand);
  EXPECT_EQ(weapons->switchTime, switched) << "no switch even began";
  EXPECT_TRUE(weapons->audioPaused);
  EXPECT_FALSE(channel->IsPlaying());
  engine.SetTimeScale(1.0);
  Frames(1);
  EXPECT_FALSE(weapons->audioPaused);
  EXPECT_TRUE(channel->IsPlaying()) << "resumed";
  // Paused by hand while audioPaused is already false. A resume made in each running frame would
  // start the channel again within these two frames.
  channel->Pause();
  Frames(2);
  EXPECT_FALSE(channel->IsPlaying()) << "resumed once, not every frame";
}

TEST_F(PlayerWeaponsTest, MissionClaimGrantsTheGunAfterItsDelay) {
  Start(0, 0);
  Settle();
  // The mission controller's claim, in a chapter that equips the gun at once. Kept inactive: only
  // its claim is wanted here, not its mission start.
  GameObject* hudObject = engine.CreateObject("HUD", nullptr, /*active=*/false);
  auto* hud = hudObject->AddComponent<SceneUIManager>();
  hud->player_weapons_script = weapons;
  // Gun 4 is slot 5. The checks follow at 2.0 s, before the 2.7 s delay is over, at 3.5 s, when
  // the gun is owned, and at 4.5 s, when it is in hand.
  hud->whichWeaponTo_Claim = 4;
  hud->ClaimWeapon();
  EXPECT_TRUE(weapons->isClaimingGun);
  EXPECT_EQ(weapons->claimedGunIndex, 4);
  Seconds(2.0);
  EXPECT_FALSE(Owned(5)) << "granted only after 2.7 s";
  Seconds(1.5);
  EXPECT_TRUE(Owned(5));
  EXPECT_TRUE(SlotWeapon(5)->cycleSelect);
  Seconds(1.0);
  EXPECT_EQ(weapons->currentWeapon, 5) << "the next-weapon hold brings it up";
  int displays = 0;
  // Displays already marked for destruction are left out, because running the set-up again may
  // leave the old one to be visited until it is removed.
  engine.VisitObjects([&](GameObject& o) { displays += o.Name() == "AmmoGui" && !o.Destroying(); });
  EXPECT_EQ(displays, 1) << "the set-up run again keeps one ammunition display";
}

TEST_F(PlayerWeaponsTest, TheChosenGunComesUpPastLowerUnlockedGunsWhenGunsDoNotCycleByThemselves) {
  // As the shipped slots are: only the empty hand cycles until a gun is chosen, claimed or re-armed.
  std::string scene = Scene();
  const std::string unowned = R"("haveWeapon": false,)";
  // Puts the cycling flag in front of each unowned slot's entry. After an insertion the same entry
  // sits further along, so it is found again from the insertion point and the loop continues
  // behind it; otherwise it would match the same entry for ever.
  for (size_t at = scene.find(unowned); at != std::string::npos; at = scene.find(unowned, at + unowned.size()))
    at = scene.insert(at, R"("cycleSelect": false, )").find(unowned, at);
  // Unlocked guns 1 and 2 are slots 2 and 3, both below slot 4 for menu gun 3. Going simply to the
  // next owned slot would stop at 2.
  Start(0, 3, {1, 2}, 0, scene);
  Settle();
  EXPECT_TRUE(Owned(2) && Owned(3)) << "the unlocked guns are owned";
  EXPECT_FALSE(SlotWeapon(2)->cycleSelect);
  EXPECT_EQ(weapons->currentWeapon, 4) << "menu gun 3, not the lower unlocked slot 2";
}

TEST_F(PlayerWeaponsTest, BackOnFootTheChosenGunComesUp) {
  Start(0, 3);
  Settle();
  Tap("Holster Weapon");
  ASSERT_EQ(weapons->currentWeapon, 0);
  // Temp is called with the hand empty, and the menu gun's slot 4 must come up again without a
  // button press.
  weapons->Temp();
  Seconds(1.2);
  EXPECT_EQ(weapons->currentWeapon, 4);
}

TEST_F(PlayerWeaponsTest, AutoFireShootsWithTheWeaponInHandAtWhatTheCrosshairRestsOn) {
  struct Case {
    bool autoFire;
    bool fired;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    ResetStatics();
    engine.Store().DeleteAll();
    InstallMissionRules(engine);
    Start(0, 0);
    GameObject* target = engine.CreateObject("Target");
    target->SetTag("Flesh");
    // The box is centred on height 1 with a size of 4, so it covers heights from −1 to 3 and the
    // view ray meets it.
    target->SetPosition(Vec3(0.0f, 1.0f, 10.0f));  // straight ahead of the camera, whatever its height
    target->AddComponent<BoxCollider>()->SetSize(Vec3(4.0f));
    // Set before Settle, because the shots counted below are those fired while the test settles.
    player->autoFire = c.autoFire;
    Settle();
    ASSERT_EQ(weapons->currentWeapon, 1);
    EXPECT_EQ(SlotWeapon(1)->shotsFired > 0, c.fired) << c.autoFire;
    EXPECT_FALSE(input->fireHold) << "nobody pressed fire";
    for (int i = 2; i < weapons->SlotCount(); ++i) EXPECT_EQ(SlotWeapon(i)->shotsFired, 0) << "put away: " << i;
  }
}

}  // namespace
}  // namespace hedgerow::test
