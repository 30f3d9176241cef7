/*
 * Checks the flight of the visible bullet and its effect on what it meets: a soldier dies, a
 * framework character takes a fatal hit, and a crate is passed. Each test builds the bullet and
 * its targets, calls Begin, fires with BulletFired and then steps frames until the hit or the end
 * of the flight. Results are read from the bullet's children, the kill counter, the sounds and the
 * objects left in the scene.
 */
#include "ShotRulesFixture.h"
#include "mission/BulletMover.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hedgerow::test {

using Bullet = hedgerow::BulletMover;

// The visible bullet: a small kinematic trigger with its look, its laser and its camera child.
class BulletMover : public ShotScene {
 protected:
  void SetUp() override {
    ShotScene::SetUp();
    MakePlayer();
    MakeHud();
    // The bullet refers to its blood by template name, so the template has to be in the content
    // before a hit.
    engine.GetContent().AddTemplate("Blood", R"({"name": "Blood"})");
  }
  Bullet* MakeBullet(const Vec3& at) {
    GameObject* o = engine.CreateObject("Bullet");
    o->SetPosition(at);
    auto* body = o->AddComponent<Rigidbody>();
    // Kinematic and without gravity, the body is left to the mover, and the trigger collider
    // reports contact without pushing anything.
    body->isKinematic = true;
    body->useGravity = false;
    auto* trigger = o->AddComponent<SphereCollider>();
    trigger->SetRadius(0.1f);
    trigger->SetTrigger(true);
    auto* bullet = o->AddComponent<Bullet>();
    bullet->deathSound = AudioClip{"bulletdeath"};
    bullet->blood = TemplateRef{"Blood"};
    engine.CreateObject("Look", o);
    engine.CreateObject("Laser", o);
    cameraAnimator = engine.CreateObject("Camera", o)->AddComponent<Animator>();
    return bullet;
  }
  // The child is found by path under the bullet, so this is for use while the bullet still exists.
  bool ChildShown(const char* name) const { return engine.FindByPath(std::string("Bullet/") + name)->ActiveSelf(); }

  Animator* cameraAnimator = nullptr;
};

TEST_F(BulletMover, KillsTheLastSoldierThatShotsLeaveStanding) {
  MakeWeapon();
  Soldier s = MakeSoldier("Soldier", 12.0f, /*walking=*/false);
  Bullet* bullet = MakeBullet({1, kEye, 0});
  Begin();
  // With 4 of 5 kills counted, this soldier is the last, the one case in which a normal shot must
  // not kill.
  Constants::totalEnemies = 5;
  Constants::killCounter = 4;
  // The reference turns false once the soldier is destroyed, which a plain pointer could not show.
  Ref<GameObject> soldier(s.root);
  ShootAt(*s.torso);
  ASSERT_TRUE(soldier) << "a shot leaves the last soldier to the bullet";

  bullet->BulletFired(s.torso->Position());
  // The bound of 200 frames turns a miss into a failed check instead of an endless loop.
  for (int i = 0; i < 200 && soldier; ++i) Frames(1);
  EXPECT_FALSE(soldier);
  EXPECT_EQ(Constants::killCounter, 5);
  EXPECT_FALSE(ChildShown("Look"));
  EXPECT_FALSE(ChildShown("Laser"));
  EXPECT_TRUE(ChildShown("Camera"));
  EXPECT_EQ(Sound().PlayCount("bulletdeath"), 1);
  EXPECT_NE(engine.Find("Blood"), nullptr);

  Run(0.6);
  EXPECT_EQ(engine.Find("Blood"), nullptr) << "the blood goes after half a second";
  EXPECT_NE(engine.Find("Bullet"), nullptr);
  // Together with the 0.6 s above, 2.1 s have now passed since the hit.
  Run(1.5);
  EXPECT_EQ(engine.Find("Bullet"), nullptr) << "the bullet goes two seconds after the hit";
  EXPECT_TRUE(Shown("GameCompleteDialog"));
}

TEST_F(BulletMover, FliesSlowlyOverTheFirstHalfFastOverTheSecondAndFinishesNearTheEnd) {
  Bullet* bullet = MakeBullet({0, 5, 0});
  const Vec3 target{20, 5, 0};
  GameObject* mark = engine.CreateObject("Mark");
  mark->SetPosition(target);
  Begin();
  // As a scene binding fires it.
  ASSERT_TRUE(bullet->CallOperation("BulletFired", Arg::Object(mark)));
  EXPECT_TRUE(bullet->fire);
  EXPECT_FLOAT_EQ(bullet->targetDistance, 20.0f);

  GameObject& o = bullet->Object();
  float before = o.Position().x;
  Frames(1);
  // At 20 units away the bullet is still in the first half, so one frame covers kFarSpeed times
  // the frame time.
  EXPECT_NEAR(o.Position().x - before, Bullet::kFarSpeed * kFrame, 1e-4f);
  EXPECT_NEAR(glm::dot(o.Forward(), Vec3(1, 0, 0)), 1.0f, 1e-4f) << "it faces the target";
  while (bullet->distance > 10.0f) Frames(1);
  // The remaining distance is now at most 10, half of 20, so the next frame must use the other
  // speed.
  before = o.Position().x;
  Frames(1);
  EXPECT_NEAR(o.Position().x - before, Bullet::kNearSpeed * kFrame, 1e-4f);

  // The flag is checked before every step, so raising it too early fails as well.
  while (bullet->distance >= Bullet::kFinishDistance) {
    EXPECT_FALSE(cameraAnimator->GetBool("Finish"));
    Frames(1);
  }
  EXPECT_TRUE(cameraAnimator->GetBool("Finish"));
  Frames(20);
  EXPECT_EQ(o.Position(), target) << "it stops at the point";
  EXPECT_TRUE(ChildShown("Look")) << "nothing was hit on the way";
}

TEST_F(BulletMover, GivesAFrameworkCharacterAThousandFromThePlayer) {
  MakeCharacter("Officer", {4, 0, 10}, 900.0f);
  Bullet* bullet = MakeBullet({1, kEye, 0});
  Begin();
  // Nine enemies keep this single kill from being the last of the mission.
  Constants::totalEnemies = 9;
  bullet->BulletFired(engine.Find("OfficerTorso")->Position());
  for (int i = 0; i < 200 && !Died("Officer"); ++i) Frames(1);
  ASSERT_TRUE(Died("Officer"));
  const auto& death = rules->deaths.at("Officer");
  EXPECT_TRUE(death.lastHitFromPlayer);
  EXPECT_EQ(death.attacker, &bullet->Object());
  // The attacker is the bullet object, yet the position handed over is the camera's.
  EXPECT_EQ(death.attackerPos, camera->Position());
  EXPECT_EQ(Constants::killCounter, 1);
  EXPECT_FALSE(ChildShown("Look"));
  EXPECT_EQ(Sound().PlayCount("bulletdeath"), 1);
  EXPECT_TRUE(engine.GetLog().Contains("OfficerTorso"));
}

TEST_F(BulletMover, PassesWhatIsNeitherFleshNorASoldier) {
  GameObject* crate = engine.CreateObject("Crate");
  // The crate stands at z = 6, on the straight line from z = 1 to z = 10.
  crate->SetPosition({0, kEye, 6});
  crate->AddComponent<BoxCollider>();
  Bullet* bullet = MakeBullet({0, kEye, 1});
  Begin();
  bullet->BulletFired({0, kEye, 10});
  Run(2.0);
  EXPECT_TRUE(ChildShown("Look"));
  EXPECT_EQ(Sound().PlayCount("bulletdeath"), 0);
  EXPECT_EQ(engine.Find("Blood"), nullptr);
  Run(1.0);
  EXPECT_NE(engine.Find("Bullet"), nullptr);
}

}  // namespace hedgerow::test
