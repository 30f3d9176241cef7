/*
 * Fires a rifle at simple targets and checks its rays, damage, timing, reloads, crosshair and
 * effects. Most tests follow one path: build the player first, since the rifle hangs under its
 * camera, then add targets, drive the trigger through the player's input and step frames. Results
 * are read from the weapon's counters, the target's health and the calls noted by the recording
 * rules. Timing checks step the engine to just before and just after a limit, so changing a frame
 * count can change what they prove.
 */
#include "FpsFixture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"

namespace hedgerow::test {

using Strings = std::vector<std::string>;

// The arm's box spans z 9.4 to 9.6 and the torso's 9.8 to 10.2, both at camera height, so the
// first ray meets the arm and the second goes on to the torso.
TEST_F(FpsTest, ShotCastsTwoRaysFromTheCameraOnThroughTheBodyItHits) {
  MakePlayer();
  MakeRifle();
  CharacterDamage* enemy = MakeCharacter("Enemy", {0, 0, 10}, /*withArm=*/true);

  Shoot();

  EXPECT_EQ(rules->Only("HitObject"), (Strings{"HitObject(EnemyArm,first)", "HitObject(EnemyTorso,second)"}));
  // Full damage from the first ray, the reduced share from the ray that went through.
  EXPECT_FLOAT_EQ(enemy->hitPoints, 100.0f - 20.0f - 20.0f * rifle->penetrationDamageFactor);
  // Both rays belong to one shot and cost one round, 30 to 29.
  EXPECT_EQ(rifle->bulletsLeft, 29);
  EXPECT_EQ(rules->Only("Weapon"), (Strings{"WeaponFirstFrame(Rifle)", "WeaponFire(Rifle)", "WeaponShot(Rifle)"}));
}

TEST_F(FpsTest, CoverStopsTheShotAndTheSecondRay) {
  MakePlayer();
  MakeRifle();
  CharacterDamage* enemy = MakeCharacter("Enemy", {0, 0, 10});
  MakeWall("Cover", {0, 1.5f, 9.0f});

  Shoot();
  // A second entry here would mean the ray had gone on through the wall.
  EXPECT_EQ(rules->Only("HitObject"), (Strings{"HitObject(Cover,first)"}));
  EXPECT_FLOAT_EQ(enemy->hitPoints, 100.0f);

  // With the cover gone the same aim finds the body, which the ray leaves behind it.
  engine.Find("Cover")->SetActive(false);
  // Drops the cover hit, so the list below holds the second shot alone.
  rules->calls.clear();
  Shoot();
  EXPECT_EQ(rules->Only("HitObject"), (Strings{"HitObject(EnemyTorso,first)"}));
  EXPECT_FLOAT_EQ(enemy->hitPoints, 80.0f);
}

TEST_F(FpsTest, ShotPastEverythingHitsNothingButStillCounts) {
  MakePlayer();
  MakeRifle();
  MakeCharacter("Enemy", {5, 0, 10});  // off to the side
  Shoot();
  EXPECT_TRUE(rules->Only("HitObject").empty());
  EXPECT_EQ(rules->Only("WeaponShot").size(), 1u);
  EXPECT_EQ(rifle->shotsFired, 1);
}

TEST_F(FpsTest, ShotBeyondRangeFindsNothing) {
  MakePlayer();
  // The torso's near face is at 9.8, beyond a range of 8.
  MakeRifle()->range = 8.0f;
  CharacterDamage* enemy = MakeCharacter("Enemy", {0, 0, 10});
  Shoot();
  EXPECT_TRUE(rules->Only("HitObject").empty());
  EXPECT_FLOAT_EQ(enemy->hitPoints, 100.0f);
}

TEST_F(FpsTest, HitPushesTheBodyItStrikesAlongTheShot) {
  MakePlayer();
  MakeRifle()->force = 3.0f;
  GameObject* crate = engine.CreateObject("Crate");
  crate->SetPosition({0, 1.7f, 6});
  crate->AddComponent<BoxCollider>();
  auto* body = crate->AddComponent<Rigidbody>();
  // Without this the crate could drop out of the aim before it is hit.
  body->useGravity = false;
  body->mass = 2.0f;

  Shoot();
  EXPECT_EQ(rules->Only("HitObject"), (Strings{"HitObject(Crate,first)"}));
  EXPECT_GT(body->velocity.z, 1.0f);  // impulse 3 on mass 2, plus some spin from the off-centre hit
  EXPECT_NEAR(body->velocity.x, 0.0f, 1e-4f);
}

TEST_F(FpsTest, BodyZoneRelaysItsShareAndTheRulesDoNotCountItTwice) {
  MakePlayer();
  MakeRifle();
  CharacterDamage* enemy = MakeCharacter("Enemy", {0, 0, 10});
  GameObject* head = engine.FindByPath("Enemy/EnemyTorso");
  head->AddComponent<DamageZone>()->damageMultiplier = 2.5f;

  Shoot();
  // 20 x 2.5 = 50 comes off 100. Had the rules added the plain 20 as well, 30 would be left.
  EXPECT_FLOAT_EQ(enemy->hitPoints, 50.0f);
  EXPECT_EQ(rules->Only("HitObject"), (Strings{"HitObject(EnemyTorso,first)"}));
}

TEST_F(FpsTest, HeldTriggerFiresAtTheFireRateAndSemiAutoOnlyOnThePress) {
  MakePlayer();
  MakeRifle()->fireRate = 0.09f;  // a shot every fifth 0.02 s frame, with room for rounding
  MakeWall("Backstop", {0, 1.5f, 20});
  struct Case {
    bool semiAuto;
    int heldFrames;
    int expectedShots;
  };
  // A held automatic trigger shoots on frames 1, 6 and 11, as four frames (0.08 s) fall short of
  // 0.09 and five (0.1 s) exceed it. Eleven frames therefore give three shots and five give one.
  for (const Case& c : {Case{false, 11, 3}, Case{false, 5, 1}, Case{true, 11, 1}, Case{false, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "semiAuto " << c.semiAuto << ", held " << c.heldFrames);
    rifle->semiAuto = c.semiAuto;
    Frames(10);  // trigger released long enough for the next shot to be due
    rules->calls.clear();
    // The cases share one clip and use six of its rounds in all, so no reload disturbs the
    // difference.
    const int before = rifle->bulletsLeft;
    player->input.fireHold = true;
    Frames(c.heldFrames);
    player->input.fireHold = false;
    Frames(1);
    EXPECT_EQ(static_cast<int>(rules->Only("WeaponShot").size()), c.expectedShots);
    EXPECT_EQ(before - rifle->bulletsLeft, c.expectedShots);
    EXPECT_EQ(static_cast<int>(rules->Only("HitObject").size()), c.expectedShots);
    // Every frame of a held automatic trigger is a pull; a semi-automatic one pulls once.
    EXPECT_EQ(static_cast<int>(rules->Only("WeaponFire").size()), c.semiAuto ? 1 : c.heldFrames);
  }
}

TEST_F(FpsTest, EmptyClipReloadsFromSpareAmmunitionOrClicksWhenThereIsNone) {
  MakePlayer();
  MakeRifle();
  rifle->bulletsLeft = 0;
  rifle->ammo = 0;
  rifle->emptySound = AudioClip{"empty"};
  player->input.fireHold = true;
  Frames(5);
  player->input.fireHold = false;
  Frames(1);
  EXPECT_EQ(AudioSystem().PlayCount("empty"), 1) << "one click per pull, however long it is held";
  EXPECT_TRUE(rules->Only("WeaponShot").empty());
  EXPECT_FALSE(rifle->reloading);

  rifle->ammo = 50;
  // With spare rounds at hand, the same pull on an empty clip starts a reload and fires nothing.
  Shoot();
  EXPECT_TRUE(rifle->reloading);
  EXPECT_TRUE(rules->Only("WeaponShot").empty());
  Frames(80);  // 1.6 s
  EXPECT_FALSE(rifle->reloading);
  EXPECT_EQ(rifle->bulletsLeft, 30);
  // Filling the empty clip takes 30 of the 50 spare rounds.
  EXPECT_EQ(rifle->ammo, 20);
}

TEST_F(FpsTest, ReloadCountsGameTimeAndStandsStillAtTimeScaleZero) {
  MakePlayer();
  MakeRifle();
  rifle->bulletsLeft = 4;
  rifle->ammo = 100;
  rifle->reloadTime = 1.5f;
  Frames(1);
  auto* sights = camera->AddComponent<IronSights>();
  player->ironSights = sights;

  ASSERT_TRUE(rifle->StartReload());
  EXPECT_FALSE(rifle->StartReload()) << "one reload at a time";
  EXPECT_TRUE(rifle->reloading);
  EXPECT_TRUE(sights->reloading);
  player->input.fireHold = true;
  engine.Step(0.02);
  player->input.fireHold = false;
  EXPECT_TRUE(rules->Only("WeaponShot").empty()) << "no shot while reloading";

  engine.Step(1.0);  // 1.02 s of game time since the start
  EXPECT_TRUE(rifle->reloading);
  engine.SetTimeScale(0.0);
  for (int i = 0; i < 10; ++i) engine.Step(1.0);
  EXPECT_TRUE(rifle->reloading) << "ten real seconds at time scale 0 move nothing";
  EXPECT_EQ(rifle->bulletsLeft, 4);
  engine.SetTimeScale(1.0);
  // Game time since the start is now 1.02 + 0.45 = 1.47 s, just short of 1.5; the next step brings
  // it to 1.52.
  engine.Step(0.45);
  EXPECT_TRUE(rifle->reloading);
  engine.Step(0.05);
  EXPECT_FALSE(rifle->reloading);
  EXPECT_FALSE(sights->reloading);
  EXPECT_EQ(rifle->bulletsLeft, 30);
  // Only the missing rounds are taken: 30 - 4 = 26, and 100 - 26 = 74.
  EXPECT_EQ(rifle->ammo, 74);
  EXPECT_EQ(rifle->bulletsReloaded, 26);
}

TEST_F(FpsTest, ShellByShellReloadAddsRoundsUntilFullOrOutOfAmmunition) {
  MakePlayer();
  MakeRifle();
  struct Case {
    int left, ammo, perStep;
    int expectedSteps, expectedLeft;
  };
  // 8-round tube, 0.5 s a step.
  for (const Case& c : {Case{5, 40, 1, 3, 8}, Case{0, 2, 1, 2, 2}, Case{1, 40, 3, 3, 8}}) {
    SCOPED_TRACE(testing::Message() << "left " << c.left << " ammo " << c.ammo << " per step " << c.perStep);
    rifle->bulletsPerClip = 8;
    rifle->bulletsToReload = c.perStep;
    rifle->reloadTime = 0.5f;
    rifle->bulletsLeft = c.left;
    rifle->ammo = c.ammo;
    ASSERT_TRUE(rifle->StartReload());
    // Runs all steps but the last, which is taken below and must end the reload.
    for (int step = 1; step < c.expectedSteps; ++step) {
      engine.Step(0.5);
      EXPECT_TRUE(rifle->reloading) << "after step " << step;
    }
    engine.Step(0.5);
    EXPECT_FALSE(rifle->reloading);
    EXPECT_EQ(rifle->bulletsLeft, c.expectedLeft);
    EXPECT_EQ(rifle->ammo, c.ammo - (c.expectedLeft - c.left));
  }
}

TEST_F(FpsTest, StoppedReloadLeavesTheClipAsItWasEvenWhenStartedByName) {
  MakePlayer();
  MakeRifle();
  rifle->bulletsLeft = 2;
  rifle->reloadTime = 1.0f;
  Frames(1);

  ASSERT_TRUE(rifle->StartReload());
  engine.Step(0.5);
  rifle->StopReload();
  EXPECT_FALSE(rifle->reloading);
  // Carries time to 1.5 s, past the moment the stopped reload would have finished.
  engine.Step(1.0);
  EXPECT_EQ(rifle->bulletsLeft, 2);

  rifle->StartRoutine("Reload");  // as the inventory's scene bindings would
  EXPECT_TRUE(rifle->reloading);
  rifle->StopReload();
  engine.Step(1.5);
  EXPECT_EQ(rifle->bulletsLeft, 2);

  // Putting the weapon away ends its reload too.
  ASSERT_TRUE(rifle->StartReload());
  rifle->Object().SetActive(false);
  EXPECT_FALSE(rifle->reloading);
  // Bringing the weapon back must not resume the old reload, even after longer than its full
  // second.
  rifle->Object().SetActive(true);
  engine.Step(1.5);
  EXPECT_EQ(rifle->bulletsLeft, 2);
}

TEST_F(FpsTest, ReadyTimeHoldsFireAfterTheWeaponIsBroughtUp) {
  MakePlayer();
  MakeRifle();
  rifle->readyTime = 0.3f;
  rifle->readySound = AudioClip{"ready"};
  Frames(1);
  rifle->InitializeWeapon();
  EXPECT_EQ(AudioSystem().PlayCount("ready"), 1);
  player->input.fireHold = true;
  Frames(10);  // 0.2 s
  EXPECT_TRUE(rules->Only("WeaponShot").empty());
  // Reaches 0.4 s with the trigger still held. The hold ends at 0.3, and the time left has room
  // for one shot.
  Frames(10);
  EXPECT_EQ(rules->Only("WeaponShot").size(), 1u);
}

// Rules that aim like the game's crosshair check: a target under the crosshair.
class CrosshairRules : public RecordingRules {
 public:
  bool skip = false;
  int checks = 0;
  // Returning true claims the frame, and the crosshair keeps its colour. Returning false lets the
  // frame go on, with the target tint if it was set here and the plain colour otherwise.
  bool CrosshairCheck(WeaponBehavior& weapon) override {
    ++checks;
    auto hit = weapon.CastAim(1000.0f);
    if (!hit || !hit->object->CompareTag("Flesh")) return false;
    if (skip) return true;
    weapon.SetCrosshairOnTarget(true);
    return false;
  }
};

TEST_F(FpsTest, CrosshairCheckRunsAfterEachFrameAndTintsTheCrosshair) {
  auto crosshairRules = std::make_shared<CrosshairRules>();
  FpsSystem().SetRules(crosshairRules);
  MakePlayer();
  MakeRifle();
  GameObject* hud = engine.CreateObject("Crosshair");
  player->crosshair = hud->AddComponent<Image>();
  MakeCharacter("Enemy", {0, 0, 10});

  Frames(3);
  EXPECT_EQ(crosshairRules->checks, 3);
  EXPECT_EQ(player->crosshair->color, player->crosshairTargetColor);

  // The tint must not linger: one frame without a target brings the plain colour back.
  camera->SetLocalEulerAngles({0, 90, 0});  // looking away
  Frames(1);
  EXPECT_EQ(player->crosshair->color, player->crosshairColor);

  // A check that claims the frame leaves the crosshair as it was.
  camera->SetLocalEulerAngles({0, 0, 0});
  // The enemy is under the crosshair again, so a plain colour now shows that the claimed frame was
  // left alone.
  crosshairRules->skip = true;
  Frames(1);
  EXPECT_EQ(player->crosshair->color, player->crosshairColor);
  // Three frames on target, one looking away and one claimed make five checks.
  EXPECT_EQ(crosshairRules->checks, 5);

  // Weapons that are put away are not checked.
  rifle->Object().SetActive(false);
  Frames(2);
  EXPECT_EQ(crosshairRules->checks, 5);
}

TEST_F(FpsTest, MuzzleFlashShowsForItsTimeAfterAShot) {
  MakePlayer();
  MakeRifle();
  GameObject* flash = engine.CreateObject("Flash", &rifle->Object());
  auto* glow = flash->AddComponent<Renderer>();
  // Hidden at the start, so that seeing it after the shot proves the weapon showed it.
  glow->Hide();
  rifle->muzzleFlash = flash;
  rifle->muzzleFlashTime = 0.05f;
  player->input.fireHold = true;
  Frames(1);
  player->input.fireHold = false;
  EXPECT_TRUE(glow->IsVisible());
  // Four frames are 0.08 s, past the flash's 0.05.
  Frames(4);
  EXPECT_FALSE(glow->IsVisible());
}

TEST_F(FpsTest, ImpactEffectsAndHitSoundsDependOnWhatWasHit) {
  engine.GetContent().AddTemplate("Spark", R"({"name": "Spark"})");
  engine.GetContent().AddTemplate("Blood", R"({"name": "Blood"})");
  MakePlayer();
  MakeRifle();
  rifle->impactEffect = TemplateRef{"Spark"};
  rifle->fleshImpactEffect = TemplateRef{"Blood"};
  rifle->hitSound = AudioClip{"impact"};
  rifle->fleshHitSound = AudioClip{"flesh"};
  rifle->hitMarkerSound = AudioClip{"marker"};
  rifle->impactLifetime = 0.5f;
  MakeWall("Cover", {0, 1.5f, 9.0f});

  Shoot();
  ASSERT_NE(engine.Find("Spark"), nullptr);
  // The wall is 0.5 thick and centred at 9, so its near face, where the mark belongs, is at 8.75.
  EXPECT_NEAR(engine.Find("Spark")->Position().z, 8.75f, 1e-3f);
  EXPECT_EQ(AudioSystem().PlayCount("impact"), 1);
  EXPECT_EQ(AudioSystem().PlayCount("marker"), 0);
  // Shoot() already ran ten frames after the shot; twenty more make 0.6 s, past the 0.5 s
  // lifetime.
  Frames(20);
  EXPECT_EQ(engine.Find("Spark"), nullptr) << "marks go after their lifetime";

  engine.Find("Cover")->SetActive(false);
  MakeCharacter("Enemy", {0, 0, 10});
  Shoot();
  // Only 0.2 s have passed since this shot, so its mark is still there.
  EXPECT_NE(engine.Find("Blood"), nullptr);
  EXPECT_EQ(AudioSystem().PlayCount("flesh"), 1);
  EXPECT_EQ(AudioSystem().PlayCount("marker"), 1);
}

}  // namespace hedgerow::test
