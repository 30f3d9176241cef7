/*
 * Checks what the mission rules make of a shot: who dies, what counts as a head shot, and which
 * counters, dialogs, buttons and sounds follow. ShotRules puts a player, a rifle and the HUD in
 * the scene; a test typically adds its targets, calls Begin() to set time running, writes the
 * counters in Constants, shoots, and reads the counters and scene objects back. Rows of a table
 * inside one test share the engine, the HUD and Constants, so those loops must set the counters
 * and clear away objects themselves. ShotSound runs one noisy scene on the same setup for several
 * values of the stored sound setting.
 */
#include <algorithm>
#include <functional>

#include "ShotRulesFixture.h"
#include "mission/BulletMover.h"
#include "mission/MissionRules.h"
#include "mission/hitDirection.h"
#include "platform/fps/Fps.h"
#include "platform/fps/NpcAI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicles/RocketLauncher.h"

namespace hedgerow::test {

using Strings = std::vector<std::string>;

class ShotRules : public ShotScene {
 protected:
  void SetUp() override {
    ShotScene::SetUp();
    // The order matters: MakeWeapon() hangs the rifle under the camera and puts it in the hand of
    // the player that MakePlayer() created, and MakeHud() links the player only if he already
    // exists.
    MakePlayer();
    MakeWeapon();
    MakeHud();
  }
};

// A soldier on a path dies of any hit, except the last one of the mission, which only a head shot
// stops (and the visible bullet kills).
TEST_F(ShotRules, SoldierOnAPathDiesOfAHitUnlessItIsTheLastOne) {
  struct Case {
    int killsBefore;
    bool headShot;
    bool dies;
    // Looked at only when the soldier survives; a dead one has no mover or EnemyAi left to ask.
    bool stopped;
    int headShots;
  };
  const Case cases[] = {
      {2, false, true, true, 0},
      {2, true, true, true, 1},
      {4, false, false, false, 0},  // the last of 5: a body shot leaves it walking
      {4, true, false, true, 1},    // a head shot stops it without a kill
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.killsBefore) + (c.headShot ? " head" : " body"));
    Soldier s = MakeSoldier("Soldier", 12.0f);
    Begin();
    // Constants outlives a round of the loop, so each row writes its own counters: the first row
    // alone moves killCounter from 2 to 3.
    Constants::totalEnemies = 5;
    Constants::killCounter = c.killsBefore;
    Constants::headShotCounter = 0;
    // The Ref turns false once the object is destroyed, while the raw pointers in `s` would
    // dangle. Below, they are used only after the Ref has been checked.
    Ref<GameObject> soldier(s.root);

    // The two aims can't be confused. The head's centre is at 2.3 and the torso's top at 1.7 + 0.4
    // = 2.1; seen from eye height 1.7, the line to the head is already at about 2.29 when it
    // reaches the torso's depth.
    ShootAt(c.headShot ? *s.head : *s.torso);

    EXPECT_EQ(Constants::killCounter, c.dies ? c.killsBefore + 1 : c.killsBefore);
    EXPECT_EQ(Constants::headShotCounter, c.headShots);
    EXPECT_EQ(Shown("HeadShot"), c.headShots > 0);
    EXPECT_EQ(!soldier, c.dies);
    if (soldier) {
      EXPECT_EQ(s.mover->IsMoving(), !c.stopped);
      EXPECT_EQ(s.ai->Enabled(), !c.stopped);
      // Ten frames are 0.2 s, about 0.2 units at speed 1, so a soldier still walking can't end at
      // exactly the same position.
      const Vec3 at = s.root->Position();
      Frames(10);
      EXPECT_EQ(s.root->Position() == at, c.stopped);
      engine.Destroy(s.root);
    }
    // MakeSoldier() creates the route as an object of its own, so it doesn't go with the soldier.
    // Left behind, it would share its name with the next row's route.
    engine.Destroy(engine.Find("SoldierRoute"));
    // Hidden by hand so that the next row's check of the image speaks for its own shot.
    if (GameObject* image = engine.FindByPath("HUD/HeadShot")) image->SetActive(false);
    Frames(1);
  }
}

// The shot that reaches the last soldier sends the scene's visible bullet from the view to where it
// struck; the bullet, not the shot, kills him and completes the mission. It flies once.
TEST_F(ShotRules, LastSoldierIsKilledByTheVisibleBulletTheShotSends) {
  Soldier s = MakeSoldier("Soldier", 12.0f, /*walking=*/false);
  GameObject* shell = engine.CreateObject("VisibleBullet");
  // Starts inactive, so finding it active later shows that the shot switched it on.
  shell->SetActive(false);
  auto* bullet = shell->AddComponent<BulletMover>();
  shell->AddComponent<SphereCollider>()->SetTrigger(true);
  shell->AddComponent<Rigidbody>()->isKinematic = true;
  Begin();
  Constants::totalEnemies = 5;
  Constants::killCounter = 4;
  Ref<GameObject> soldier(s.root);

  AimAt(*s.torso);
  // The trigger is worked by hand because Pull() adds ten frames after the shot, in which the
  // bullet could already have moved on. The checks below need the state right after the shot's own
  // frame.
  player->input.fireHold = true;
  Frames(1);
  player->input.fireHold = false;
  EXPECT_TRUE(bullet->fire);
  EXPECT_TRUE(shell->ActiveSelf());
  EXPECT_EQ(Constants::killCounter, 4) << "the shot itself leaves him to the bullet";
  // The shot runs level at the torso's centre and meets its front face, half the 0.4 depth away,
  // so about 0.2 is expected; 0.6 leaves room to spare.
  EXPECT_LT(glm::length(bullet->targetPoint - s.torso->Position()), 0.6f);

  Run(3.0);
  EXPECT_FALSE(soldier);
  EXPECT_EQ(Constants::killCounter, 5);
  EXPECT_TRUE(Shown("GameCompleteDialog"));
}

// The same body shot as in the test above, but with no BulletMover in the scene: no kill follows
// even 2 s later, so the count stays one short of the total.
TEST_F(ShotRules, WithoutAVisibleBulletTheLastSoldierWalksOn) {
  Soldier s = MakeSoldier("Soldier", 12.0f);
  Begin();
  Constants::totalEnemies = 5;
  Constants::killCounter = 4;
  ShootAt(*s.torso);
  Run(2.0);
  EXPECT_EQ(Constants::killCounter, 4);
  EXPECT_TRUE(s.mover->IsMoving());
}

TEST_F(ShotRules, HeadShotAfterTheTotalCountsButHurtsNobody) {
  // 500 hit points are far more than the rifle's 20. The first shot must leave them untouched, and
  // the second can kill only through the bonus: 20 + 1000 = 1020.
  CharacterDamage* officer = MakeCharacter("Officer", {0, 0, 10}, 500.0f);
  GameObject* head = engine.Find("OfficerHead");
  Begin();
  Constants::totalEnemies = 3;
  Constants::killCounter = 3;

  ShootAt(*head);
  EXPECT_FLOAT_EQ(officer->hitPoints, 500.0f) << "no damage once the mission's total is reached";
  EXPECT_EQ(Constants::headShotCounter, 1);
  EXPECT_TRUE(Shown("HeadShot"));

  // Before the total the same shot is the rifle's damage and a thousand more.
  Constants::totalEnemies = 4;
  ShootAt(*head);
  EXPECT_TRUE(Died("Officer"));
  EXPECT_EQ(Constants::headShotCounter, 2);
  EXPECT_EQ(Constants::killCounter, 4);
}

TEST_F(ShotRules, BodyShotOnACharacterWhoseMindIsOffDoesNothing) {
  CharacterDamage* guard = MakeCharacter("Guard", {0, 0, 10});
  auto* mind = guard->Object().AddComponent<NpcAI>();
  Begin();
  Constants::totalEnemies = 9;
  // Both shots hit the same torso and only the mind's enabled flag differs: first 100 stays 100,
  // then 100 - 20 = 80.
  mind->SetEnabled(false);
  ShootAt(*engine.Find("GuardTorso"));
  EXPECT_FLOAT_EQ(guard->hitPoints, 100.0f);
  mind->SetEnabled(true);
  ShootAt(*engine.Find("GuardTorso"));
  EXPECT_FLOAT_EQ(guard->hitPoints, 80.0f);
}

TEST_F(ShotRules, ShootingAWanderingCivilianFailsTheMission) {
  GameObject* walker = engine.CreateObject("Farmer");
  walker->SetPosition({0, 0, 8});
  auto* wanderer = walker->AddComponent<WanderingAI>();
  // Standing still keeps him in the line of fire.
  wanderer->walkSpeed = 0.0f;
  GameObject* body = Part(walker, "FarmerBody", "civilian", 13, {0, kEye, 0});
  Begin();
  Constants::totalEnemies = 5;

  ShootAt(*body);
  EXPECT_TRUE(wanderer->dead);
  EXPECT_TRUE(engine.GetLog().Contains("Civilian killed .. game over"));
  // ShootAt() ends about 0.2 s after the shot, and the dialog must not be open yet. It has to
  // appear within the further 2.1 s, so the failure is delayed, not immediate.
  EXPECT_FALSE(Shown("GameOverDialog"));
  Run(2.1);
  EXPECT_TRUE(Shown("GameOverDialog"));
  EXPECT_EQ(Constants::killCounter, 0);
}

TEST_F(ShotRules, FrameworkCharacterDeathCountsAKillAndTheLastCompletesTheMission) {
  CharacterDamage* first = MakeCharacter("First", {0, 0, 10}, 20.0f);
  // Three units to the side, its torso spans x from 2.6 to 3.4, clear of the shot at the first.
  // With 20 hit points each, one rifle hit kills.
  CharacterDamage* second = MakeCharacter("Second", {3, 0, 10}, 20.0f);
  first->deathSound = second->deathSound = AudioClip{"scream"};
  Begin();
  Constants::totalEnemies = 2;

  ShootAt(*engine.Find("FirstTorso"));
  EXPECT_EQ(Constants::killCounter, 1);
  EXPECT_EQ(Constants::tempKillCounter, 1);
  EXPECT_EQ(Sound().PlayCount("scream"), 1);
  // Waits as long as the final check does, so a dialog wrongly due after one kill of two would
  // have opened by now.
  Run(2.1);
  EXPECT_FALSE(Shown("GameCompleteDialog"));

  ShootAt(*engine.Find("SecondTorso"));
  EXPECT_EQ(Constants::killCounter, 2);
  Run(2.1);
  EXPECT_TRUE(Shown("GameCompleteDialog"));
}

// Zombies (27) and free-mode civilians (26) are damaged through their own operations; their heads
// are head shots of their own.
TEST_F(ShotRules, ZombiesAndFreeCiviliansTakeTheirDamageThroughTheirOwnOperations) {
  std::vector<std::string> calls;

  struct Case {
    int layer;
    const char* tag;
    Strings expected;
    int headShots;
  };
  const Case cases[] = {
      {27, "Zombie", {"zombie Target 350"}, 0},
      {27, "HeadZombie", {"zombie Target 350", "stop Target", "zombie Target 1000"}, 1},
      {26, "FreeCivilians", {"civilian Target 350"}, 0},
      {26, "HeadCivilian", {"civilian Target 350", "civilian Target 1000"}, 1},
      {0, "HeadCivilian", {"civilian Target 1000"}, 1},  // the head rule goes by tag alone
  };
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " on " + std::to_string(c.layer));
    GameObject* root = engine.CreateObject("Walker");
    root->SetPosition({0, 0, 10});
    GameObject* target = Part(root, "Target", c.tag, c.layer, {0, kEye, 0});
    auto* body = target->AddComponent<ShotTargetStandIn>();
    // The kind is the first word of the row's first expected call: "zombie Target 350" gives
    // "zombie".
    body->kind = std::string(c.expected.front()).substr(0, std::string(c.expected.front()).find(' '));
    body->calls = &calls;
    Frames(1);
    // Cleared after the target's first frame, so that only what the shot causes is compared.
    calls.clear();
    Constants::headShotCounter = 0;
    const bool headShot = c.headShots > 0;

    ShootAt(*target);
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(Constants::headShotCounter, c.headShots);
    EXPECT_EQ(Shown("HeadShot"), headShot);
    EXPECT_EQ(target->GetComponent<BoxCollider>()->Enabled(), !headShot) << "a head collider goes off";
    engine.Destroy(root);
    engine.FindByPath("HUD/HeadShot")->SetActive(false);
    Frames(1);
  }
}

TEST_F(ShotRules, CivilianHeadShotStopsItsPathMovers) {
  GameObject* route = engine.CreateObject("Street");
  route->AddComponent<WaypointPath>()->curved = false;
  engine.CreateObject("A", route)->SetPosition({0, 0, 10});
  engine.CreateObject("B", route)->SetPosition({0, 0, 50});
  GameObject* root = engine.CreateObject("Walker");
  auto* mover = root->AddComponent<PathMover>();
  mover->path = route->GetComponent<WaypointPath>();
  // At 0.5 units per second the walker moves 0.01 in the frame of the shot, so an aim taken just
  // before still meets the 0.3 wide head.
  mover->speed = 0.5f;
  GameObject* head = Part(root, "Head", "HeadCivilian", 26, {0, kEye, 0}, {0.3f, 0.3f, 0.3f});
  // The collider that is hit sits on the child, the walking mover on its parent. With a mover on
  // each, the test asks about both levels.
  auto* headMover = head->AddComponent<PathMover>();
  Begin();
  // Checked first, because a mover that had never started would satisfy the check after the shot
  // too.
  ASSERT_TRUE(mover->IsMoving());

  ShootAt(*head);
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_FALSE(headMover->IsMoving());
  EXPECT_EQ(Constants::headShotCounter, 1);
}

TEST_F(ShotRules, RayThroughABodyNeverCountsAHeadShot) {
  std::vector<std::string> calls;
  // Lets the ray go on through layer 27. The body fills z from 9.8 to 10.2 and the head from 10.45
  // to 10.75, so one shot meets the body first and then the head.
  rifle->penetrableLayers = {27};
  GameObject* zombie = engine.CreateObject("Zombie");
  zombie->SetPosition({0, 0, 10});
  Part(zombie, "Body", "Zombie", 27, {0, kEye, 0})->AddComponent<ShotTargetStandIn>()->calls = &calls;
  GameObject* head = Part(zombie, "BackOfHead", "HeadZombie", 27, {0, kEye, 0.6f}, {0.3f, 0.3f, 0.3f});
  head->AddComponent<ShotTargetStandIn>()->calls = &calls;
  Begin();

  ShootAt(*engine.Find("Body"));
  // The head behind the body takes the plain 350, with no stop and no 1000, unlike a head hit
  // directly.
  EXPECT_EQ(calls, (Strings{"Body 350", "BackOfHead 350"}));
  EXPECT_EQ(Constants::headShotCounter, 0);
  EXPECT_TRUE(head->GetComponent<BoxCollider>()->Enabled());
}

// The last zombie of a cover wakes the next cover and stops the music; the last cover wakes
// nothing and the music plays on.
TEST_F(ShotRules, LastZombieOfACoverMovesTheCoverModeOnAndStopsTheMusic) {
  struct Case {
    const char* name;
    int tempBefore, inCover, coverIndex, totalCovers;
    bool handler;
    bool wakes, musicStops;
  };
  // In the first row the kill takes the count from 1 to 2, which equals inCover, and cover 1 of 3
  // has a successor. The second row reaches only 1 of 2, and the third is at cover 3 of 3. The
  // last row shows that the music stops even when there is no handler to wake a cover.
  const Case cases[] = {
      {"last of a cover", 1, 2, 1, 3, true, true, true},
      {"not the last", 0, 2, 1, 3, true, false, false},
      {"last cover", 1, 2, 3, 3, true, false, false},
      {"no cover handler", 1, 2, 1, 3, false, false, true},
  };
  Store().SetInt(Constants::musicPref, 1);
  GameObject* audioObj = engine.CreateObject("Audio");
  audioObj->AddComponent<AudioSource>();
  auto* audio = audioObj->AddComponent<AudioManager>();
  audio->bgSound = AudioClip{"music"};
  int wakes = 0;
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Handlers of earlier rows stay in the scene, so the instance must be emptied or the row
    // without a handler would still find one.
    CoverSequence::Instance.Reset();
    if (c.handler) {
      auto* covers = engine.CreateObject("Covers")->AddComponent<CoversStandIn>();
      covers->wakes = &wakes;
      CoverSequence::Instance = covers;
    }
    wakes = 0;
    MakeCharacter("Zombie", {0, 0, 10}, 20.0f);
    Frames(1);
    // Started anew for each row, since the row before may have stopped it.
    audio->PlayBgSound();
    ASSERT_TRUE(Sound().IsPlayingNow("music"));
    // Far above the four kills of this test, so completing the mission can't interfere.
    Constants::totalEnemies = 50;
    Constants::tempKillCounter = c.tempBefore;
    Constants::zombiesInCover = c.inCover;
    Constants::coverIndex = c.coverIndex;
    Constants::totalCovers = c.totalCovers;

    ShootAt(*engine.Find("ZombieTorso"));
    EXPECT_EQ(Constants::tempKillCounter, c.tempBefore + 1);
    EXPECT_EQ(wakes, c.wakes ? 1 : 0);
    EXPECT_EQ(Sound().IsPlayingNow("music"), !c.musicStops);
  }
}

// Auto fire shoots at what the crosshair rests on, never at a friend; the crosshair turns red on
// any target.
TEST_F(ShotRules, AutoFireShootsATargetUnderTheCrosshairButNeverACompanion) {
  struct Case {
    const char* root;
    const char* tag;
    bool autoFire;
    bool fires, red, hidesLauncherButton;
  };
  // The Enemy and Companion rows with auto fire differ only in the root's name, so it is the name,
  // not the tag, that spares a friend. The Enemy row without auto fire separates the two effects:
  // the crosshair turns red but no shot follows.
  const Case cases[] = {
      {"Enemy", "Flesh", true, true, true, true},        {"Tank", "Metal", true, true, true, true},
      {"Companion", "Flesh", true, false, false, false}, {"Enemy", "Flesh", false, false, true, false},
      {"Crate", "Untagged", true, false, false, false},
  };
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.root) + "/" + c.tag + (c.autoFire ? " auto" : ""));
    GameObject* root = engine.CreateObject(c.root);
    root->SetPosition({0, 0, 10});
    GameObject* part = Part(root, "Part", c.tag, 0, {0, kEye, 0});
    AimAt(*part);
    player->autoFire = c.autoFire;
    // Shown before each row, so that a hidden button is the work of this row.
    hud->fireButtonRocketLauncher->SetActive(true);
    // shotsFired keeps adding up over the rows, so each row compares with its own start.
    const int before = rifle->shotsFired;

    Frames(10);
    EXPECT_EQ(rifle->shotsFired > before, c.fires);
    EXPECT_EQ(player->crosshair->color == player->crosshairTargetColor, c.red);
    EXPECT_EQ(Shown("FireRL"), !c.hidesLauncherButton);
    engine.Destroy(root);
    Frames(1);
  }
}

TEST_F(ShotRules, RocketLauncherUnderTheCrosshairShowsItsButtonInsteadOfFiring) {
  GameObject* tube = engine.CreateObject("Tube", camera);
  rifle->weapon = tube->AddComponent<RocketLauncher>();
  GameObject* enemy = engine.CreateObject("Enemy");
  enemy->SetPosition({0, 0, 10});
  GameObject* part = Part(enemy, "Part", "Flesh", 13, {0, kEye, 0});
  player->autoFire = true;
  Begin();
  AimAt(*part);
  Frames(5);
  // MakeHud() creates this button hidden, so the check under the crosshair must have shown it.
  EXPECT_TRUE(Shown("FireRL"));
  EXPECT_EQ(rifle->shotsFired, 0);
  EXPECT_FALSE(player->crosshair->color == player->crosshairTargetColor) << "the rest of the check is skipped";
}

TEST_F(ShotRules, AutoFireHoldsWhileTheGameIsFrozen) {
  GameObject* enemy = engine.CreateObject("Enemy");
  enemy->SetPosition({0, 0, 10});
  AimAt(*Part(enemy, "Part", "Flesh", 13, {0, kEye, 0}));
  player->autoFire = true;
  // Begin() can't be used here: it sets the time scale to 1 after a single frame, which would end
  // the freeze this test needs.
  Frames(5);  // behind the objective dialog
  EXPECT_EQ(rifle->shotsFired, 0);
  EXPECT_FALSE(Constants::fired);
  engine.SetTimeScale(1.0);
  Frames(1);
  EXPECT_EQ(rifle->shotsFired, 1);
  EXPECT_TRUE(Constants::fired);
}

TEST_F(ShotRules, FiredIsClearedByAWeaponsFirstFrameAndSetByTheFirstPull) {
  Constants::fired = true;  // left over from the last mission
  Begin();
  EXPECT_FALSE(Constants::fired);
  // Twenty idle frames show that time alone doesn't set the flag.
  Frames(20);
  EXPECT_FALSE(Constants::fired);
  rifle->bulletsLeft = rifle->ammo = 0;  // a pull that cannot shoot still counts
  Pull();
  EXPECT_TRUE(Constants::fired);
}

TEST_F(ShotRules, EachGrenadeShotTakesOneFromTheStoreAndTheLastHidesTheButton) {
  GameObject* button = engine.CreateObject("GrenadeButton");
  engine.CreateObject("Controls")->AddComponent<ControlPanelStandIn>()->grenade = button;
  engine.GetContent().AddTemplate("Stick", R"({"name": "Stick", "components": [{"type": "Rigidbody"}]})");
  WeaponBehavior* grenade = MakeWeapon("Grenade_Stick");
  grenade->bulletsPerClip = 0;
  // Two grenades in hand against one in the store, so the second shot can be fired when the stored
  // count is already 0.
  grenade->ammo = 2;
  grenade->projectile = TemplateRef{"Stick"};
  Store().SetInt("Grenade", 1);
  Begin();

  Pull();
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(Store().GetInt("Grenade", -1), 0);
  EXPECT_TRUE(button->ActiveSelf());
  Pull();
  EXPECT_EQ(Store().GetInt("Grenade", -1), 0) << "the store keeps no count below none";
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_EQ(grenade->shotsFired, 2);

  // Other weapons leave the count alone.
  Store().SetInt("Grenade", 3);
  // MakeWeapon() also points `rifle` at what it makes. It stood for the grenade until now, and
  // from here on it is the new weapon, whose shotsFired starts afresh.
  player->currentWeapon = MakeWeapon("Rifle");
  Frames(1);
  Pull();
  EXPECT_EQ(rifle->shotsFired, 1);
  EXPECT_EQ(Store().GetInt("Grenade", -1), 3);
}

TEST_F(ShotRules, EnemyShotPointsTheArrowAtTheShooterAndItsDeathHidesIt) {
  GameObject* arrowHolder = engine.CreateObject("HitArrow");
  auto* arrow = arrowHolder->AddComponent<hitDirection>();
  arrow->target = &player->Object();
  GameObject* pointer = engine.CreateObject("Pointer", arrowHolder);
  pointer->SetActive(false);
  arrow->direction = pointer->AddComponent<Image>();
  struct Case {
    const char* name;
    Vec3 at;
    float rot;
  };
  // A shooter behind the player is 0, one ahead is 180, and right and left are plus and minus 90.
  const Case cases[] = {
      {"Right", {10, 1, 0}, 90.0f},
      {"Left", {-10, 1, 0}, -90.0f},
      {"Ahead", {0, 1, 10}, 180.0f},
      {"Behind", {0, 1, -10}, 0.0f},
  };
  std::vector<NPCAttack*> guns;
  // At 1 damage each, the four hits cost the player next to nothing. The guns have no colliders,
  // so the one ahead doesn't shield the Sniper placed behind it later.
  for (const Case& c : cases) guns.push_back(MakeGunman(c.name, c.at, 1.0f));
  Begin();
  Constants::totalEnemies = 5;
  // Nothing in the test assigns the instance, so the arrow must have registered itself by the end
  // of Begin().
  ASSERT_EQ(hitDirection::instance.Get(), arrow);
  for (size_t i = 0; i < guns.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    pointer->SetActive(false);
    guns[i]->FireOneShot();
    EXPECT_TRUE(guns[i]->lastShotHitPlayer);
    EXPECT_TRUE(pointer->ActiveSelf());
    // The rotation is then compared by the absolute value of the dot product, because a quaternion
    // and its negative are the same turn; 180 and -180 degrees give just such a pair.
    EXPECT_NEAR(arrow->rot, cases[i].rot, 0.01f);
    // Turned about the screen axis the other way.
    EXPECT_NEAR(std::abs(glm::dot(pointer->LocalRotation(), QuatFromEuler({0, 0, -cases[i].rot}))), 1.0f, 1e-4f);
  }

  // A framework character's death hides it.
  MakeCharacter("Sniper", {0, 0, 12}, 20.0f);
  Frames(1);
  ShootAt(*engine.Find("SniperTorso"));
  EXPECT_TRUE(Died("Sniper"));
  EXPECT_FALSE(pointer->ActiveSelf());
}

TEST_F(ShotRules, InstallerOnTheSceneInstallsTheRules) {
  // The fixture's own rules derive from MissionRules and would pass the cast below, so they must
  // go before the installer can prove anything.
  engine.System<Fps>().SetRules(nullptr);
  engine.GetContent().AddScene("Gameplay", R"({"objects": [{"name": "Rules",
    "components": [{"type": "MissionRulesInstaller"}]}]})");
  ASSERT_TRUE(engine.LoadScene("Gameplay"));
  // A frame of zero length gives the loaded scene's components their start without any game time
  // passing.
  engine.Step(0.0);
  EXPECT_NE(dynamic_cast<MissionRules*>(&engine.System<Fps>().Rules()), nullptr);
}

// Every framework sound the game plays obeys the sound setting.
class ShotSound : public ShotRules, public ::testing::WithParamInterface<int> {
 public:
  static constexpr int kAbsent = -1;  // the setting never stored

 protected:
  // Fires, hits, kills and gets shot dead; returns the clips that were started.
  Strings PlayNoisyScene() {
    rifle->fireSound = AudioClip{"shot"};
    rifle->fleshHitSound = AudioClip{"flesh"};
    rifle->hitMarkerSound = AudioClip{"marker"};
    player->painSound = AudioClip{"pain"};
    player->deathSound = AudioClip{"death"};
    CharacterDamage* target = MakeCharacter("Target", {0, 0, 10}, 20.0f);
    target->deathSound = AudioClip{"scream"};
    // Two hits of 60 are needed: the player survives the first, which gives the pain sound, and
    // dies of the second, which gives the death sound.
    NPCAttack* gun = MakeGunman("Gunman", {10, 1, 0}, 60.0f);
    gun->fireSound = AudioClip{"npcshot"};
    Begin();
    Constants::totalEnemies = 5;
    ShootAt(*engine.Find("TargetTorso"));
    gun->FireOneShot();
    gun->FireOneShot();
    EXPECT_TRUE(player->dead);
    Strings played;
    // Only entries that start a clip count; the other kinds are passed over.
    for (const auto& e : Sound().Entries())
      if (e.kind == AudioEventKind::Play || e.kind == AudioEventKind::OneShot) played.push_back(e.clip);
    return played;
  }
};

TEST_P(ShotSound, EveryFrameworkSoundPlaysOnlyWithTheSettingAtOne) {
  // SetUp() has stored 1, so the absent case must delete the key and not merely leave it unset.
  if (GetParam() == kAbsent)
    Store().DeleteKey(Constants::soundPref);
  else
    Store().SetInt(Constants::soundPref, GetParam());
  Strings played = PlayNoisyScene();
  // Sorted because the test is about which clips play and how often, not their order. "npcshot" is
  // expected twice, as the gunman fires twice.
  std::sort(played.begin(), played.end());
  if (GetParam() == 1)
    EXPECT_EQ(played, (Strings{"death", "flesh", "marker", "npcshot", "npcshot", "pain", "scream", "shot"}));
  else
    EXPECT_EQ(played, Strings{});
}

// The value 2 shows that only exactly 1 means on, not just a value other than zero. A setting
// never stored counts as off.
INSTANTIATE_TEST_SUITE_P(Settings, ShotSound, ::testing::Values(1, 0, 2, ShotSound::kAbsent));

}  // namespace hedgerow::test
