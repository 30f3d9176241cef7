/*
 * Fires rockets from a launcher and checks their flight, blast, reload time and use as a rifle's
 * weapon. The set-up adds a rocket template to the engine's content, MakeLauncher builds a
 * launcher that refers to it by name, and the tests then advance the world with Frames. Results
 * are read from the characters' hit points, the audio play counts and the events that the
 * fixture's rules record.
 */
#include "platform/fps/Explosive.h"
#include "platform/fps/FpsFixture.h"
#include "platform/vehicles/Rocket.h"
#include "platform/vehicles/RocketLauncher.h"

namespace hedgerow::test {

using Strings = std::vector<std::string>;

namespace {
// Gravity is off, so the tests can expect level flight. The damage of 100 equals a character's
// starting hit points in these tests, and the blast radius of 5 decides who is near and who is
// far.
const char* kRocket = R"({
  "name": "TestRocket",
  "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "SphereCollider", "radius": 0.2, "isTrigger": true},
    {"type": "Rocket", "lifetime": 5},
    {"type": "Explosive", "damage": 100, "radius": 5, "force": 6, "explosionSound": "boom"}
  ]
})";
}  // namespace

class RocketLauncherTest : public FpsTest {
 protected:
  void SetUp() override {
    FpsTest::SetUp();
    engine.GetContent().AddTemplate("TestRocket", kRocket);
  }
  // With a null parent the local position is also the world position; otherwise the launcher moves
  // with its parent. At 40 units a second a rocket covers 0.8 units a frame, which means frames of
  // 0.02 s.
  RocketLauncher* MakeLauncher(GameObject* parent, const Vec3& localPosition) {
    GameObject* o = engine.CreateObject("Launcher", parent);
    o->SetLocalPosition(localPosition);
    auto* launcher = o->AddComponent<RocketLauncher>();
    launcher->rocket = TemplateRef{"TestRocket"};
    launcher->launchSpeed = 40.0f;
    return launcher;
  }
};

TEST_F(RocketLauncherTest, RocketFliesToTheWallAndItsBlastHurtsWhatIsInItsRadius) {
  RocketLauncher* launcher = MakeLauncher(nullptr, {0, 1.7f, 0});
  MakeWall("Wall", {0, 1.7f, 20});  // face at z = 19.75
  CharacterDamage* near = MakeCharacter("Near", {1.5f, 0, 19});
  CharacterDamage* far = MakeCharacter("Far", {12, 0, 19});
  GameObject* crate = engine.CreateObject("Crate");
  crate->SetPosition({-2, 1.7f, 19});
  crate->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
  auto* crateBody = crate->AddComponent<Rigidbody>();
  crateBody->useGravity = false;
  Frames(1);

  GameObject* rocket = launcher->LaunchRocket();
  ASSERT_NE(rocket, nullptr);
  // The Ref turns false once the rocket is destroyed, while the raw pointer would dangle. From
  // here on the flight is followed through the Ref alone.
  Ref<GameObject> flying = rocket;
  EXPECT_EQ(launcher->rocketsLaunched, 1);
  float lastZ = rocket->Position().z;
  // Ten frames cover 8 units, well short of the wall. The 20 frames after the loop bring the total
  // to 24 units, past the wall's face at 19.75, so the rocket must have met it by then.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    ASSERT_TRUE(flying) << "still in the air after " << i + 1 << " frames";
    EXPECT_NEAR(flying->Position().z - lastZ, 0.8f, 1e-3f) << "40 units a second";
    lastZ = flying->Position().z;
  }
  EXPECT_FLOAT_EQ(near->hitPoints, 100.0f);
  Frames(20);
  EXPECT_FALSE(flying) << "it blew up at the wall";
  EXPECT_LT(near->hitPoints, 100.0f);
  EXPECT_GT(near->hitPoints, 0.0f) << "the blast fades with distance";
  EXPECT_FLOAT_EQ(far->hitPoints, 100.0f);
  // The crate stands at z = 19, in front of the wall, so a push away from a blast at the wall has
  // negative z.
  EXPECT_LT(crateBody->velocity.z, 0.0f) << "bodies are thrown away from the blast";
  EXPECT_EQ(AudioSystem().PlayCount("boom"), 1);
  auto struck = rules->Only("ExplosionHit");
  // Sorting makes the check independent of the order in which the blast finds its targets. Far is
  // missing from the expected list because it stands 12 units to the side, beyond the radius of 5.
  std::sort(struck.begin(), struck.end());
  EXPECT_EQ(struck, (Strings{"ExplosionHit(Crate)", "ExplosionHit(NearTorso)", "ExplosionHit(Wall)"}));
}

TEST_F(RocketLauncherTest, RocketFromThePlayersHandsCreditsHimAndLeavesHimUnhurt) {
  MakePlayer();
  RocketLauncher* launcher = MakeLauncher(camera, {0.2f, -0.1f, 0.2f});  // starts inside his capsule
  CharacterDamage* enemy = MakeCharacter("Enemy", {0.2f, 0, 15});
  // Fewer hit points let a blast weakened by distance still kill.
  enemy->hitPoints = 40.0f;
  Frames(1);
  ASSERT_NE(launcher->LaunchRocket(), nullptr);
  Frames(30);
  ASSERT_TRUE(rules->deaths.count("Enemy")) << "the enemy died";
  EXPECT_EQ(rules->deaths["Enemy"].attacker.Get(), &player->Object());
  EXPECT_TRUE(rules->deaths["Enemy"].fromPlayer);
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
}

TEST_F(RocketLauncherTest, OneRocketPerReloadTimeAndTheCrosshairSwitches) {
  RocketLauncher* launcher = MakeLauncher(nullptr, {0, 1, 0});
  launcher->reloadTime = 1.0f;
  launcher->launchSound = AudioClip{"launch"};
  GameObject* mark = engine.CreateObject("RocketCrosshair");
  launcher->crosshair = mark;
  Frames(1);
  EXPECT_NE(launcher->LaunchRocket(), nullptr);
  EXPECT_EQ(launcher->LaunchRocket(), nullptr);
  // The reload of 1 s is 50 frames: after 40 frames (0.8 s) a launch is still refused, and after
  // 51 (1.02 s) it works. The refused attempts add neither to the count nor to the launch sounds.
  Frames(40);
  EXPECT_EQ(launcher->LaunchRocket(), nullptr);
  Frames(11);
  EXPECT_NE(launcher->LaunchRocket(), nullptr);
  EXPECT_EQ(launcher->rocketsLaunched, 2);
  EXPECT_EQ(AudioSystem().PlayCount("launch"), 2);

  launcher->ShowCrosshair(false);
  EXPECT_FALSE(launcher->CrosshairShown());
  EXPECT_FALSE(mark->ActiveSelf());
  // This goes through the operation's registered name instead of a direct C++ call.
  launcher->CallOperation("ShowCrosshair", Arg::Bool(true));
  EXPECT_TRUE(launcher->CrosshairShown());
}

TEST_F(RocketLauncherTest, RocketIntoEmptySkyGoesOffAtTheEndOfItsLife) {
  RocketLauncher* launcher = MakeLauncher(nullptr, {0, 1, 0});
  Frames(1);
  Ref<GameObject> rocket = launcher->LaunchRocket();
  // The life is shortened on a rocket already in flight, so the new value must take effect after
  // launch. At 0.5 s it ends after about 25 frames: the rocket is there after 20 and gone after
  // 30.
  rocket->GetComponent<Rocket>()->lifetime = 0.5f;
  Frames(20);
  ASSERT_TRUE(rocket);
  Frames(10);
  EXPECT_FALSE(rocket);
  EXPECT_EQ(AudioSystem().PlayCount("boom"), 1);
}

TEST_F(RocketLauncherTest, WeaponCarryingALauncherFiresRocketsNotRays) {
  MakePlayer();
  MakeRifle("RocketLauncherWeapon");
  RocketLauncher* launcher = MakeLauncher(&rifle->Object(), {0, 0, 0.5f});
  rifle->weapon = launcher;
  // With one round in the clip, a single shot must empty it, which shows that a rocket uses up
  // ammunition as a bullet would.
  rifle->bulletsLeft = rifle->bulletsPerClip = 1;
  MakeCharacter("Enemy", {0, 0, 10});
  Shoot();
  EXPECT_EQ(launcher->rocketsLaunched, 1);
  EXPECT_EQ(rifle->bulletsLeft, 0);
  EXPECT_TRUE(rules->Only("HitObject").empty()) << "no rays: the rocket does the damage";
  EXPECT_EQ(rules->Only("WeaponShot").size(), 1u);
  Frames(10);
  EXPECT_TRUE(FpsSystem().Characters().empty()) << "the rocket reached and killed the enemy";
}

}  // namespace hedgerow::test
