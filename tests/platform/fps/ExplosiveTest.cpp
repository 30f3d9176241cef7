/*
 * Covers grenades thrown by a weapon and charges that go off on a fuse or on contact. Holding the
 * input pulls the grenade and letting go releases it; ThrowRules logs these hooks among the
 * weapon's own and can call the throw off in between. The fixture sets up the player, the weapon
 * and the grenade template, and the tests then count frames of 0.02 s to place each check before
 * or after the blast.
 */
#include "FpsFixture.h"
#include "platform/fps/Explosive.h"

namespace hedgerow::test {

using Strings = std::vector<std::string>;

namespace {
// Logs the grenade hooks and the weapon hooks in one stream, to check their order.
class ThrowRules : public RecordingRules {
 public:
  bool cancelOnRelease = false;
  // Runs after the input is let go but before the grenade leaves, so cancelling here still stops
  // the throw and saves the stock.
  void ThrowReleased(WeaponBehavior& w) override {
    calls.push_back("ThrowReleased");
    if (cancelOnRelease) w.CancelPull();
  }
  void Thrown(WeaponBehavior&) override { calls.push_back("Thrown"); }
};

// The fuse of 1.5 s and the radius of 4 decide the frame counts and distances in the first test;
// change them together.
const char* kGrenade = R"({
  "name": "TestGrenade",
  "components": [
    {"type": "Rigidbody", "mass": 0.4},
    {"type": "SphereCollider", "radius": 0.1},
    {"type": "Explosive", "damage": 150, "radius": 4, "fuseTime": 1.5, "explosionSound": "boom"}
  ]
})";
}  // namespace

class Grenades : public FpsTest {
 protected:
  void SetUp() override {
    FpsTest::SetUp();
    throwRules = std::make_shared<ThrowRules>();
    FpsSystem().SetRules(throwRules);
    engine.GetContent().AddTemplate("TestGrenade", kGrenade);
    MakePlayer();
    MakeRifle("Grenade");
    rifle->projectile = TemplateRef{"TestGrenade"};
    rifle->throwOnRelease = true;
    rifle->bulletsPerClip = 0;  // no clip: each throw takes one from the stock
    rifle->ammo = 2;
    rifle->throwSpeed = 10.0f;
  }
  // Plays one whole pull: five frames held, during which the weapon must report the pull, then one
  // frame let go, in which the throw happens. The grenade input and the fire input must both work
  // this way.
  void HoldAndRelease(bool grenadeInput) {
    (grenadeInput ? player->input.grenadeHold : player->input.fireHold) = true;
    Frames(5);
    EXPECT_TRUE(rifle->Pulling());
    (grenadeInput ? player->input.grenadeHold : player->input.fireHold) = false;
    Frames(1);
  }
  std::shared_ptr<ThrowRules> throwRules;
};

TEST_F(Grenades, HeldThrowIsPulledAndFliesOnReleaseThenBlowsUpOnItsFuse) {
  // The grenade drops under the chest-high torso and fetches up against the wall behind it.
  CharacterDamage* near = MakeCharacter("Near", {0, 0, 6});
  CharacterDamage* far = MakeCharacter("Far", {0, 0, 30});
  MakeWall("Wall", {0, 1, 7}, {4, 2, 0.5f});
  Frames(1);
  HoldAndRelease(/*grenadeInput=*/true);
  EXPECT_EQ(throwRules->calls, (Strings{"PlayerFirstFrame", "WeaponFirstFrame(Grenade)", "ThrowReleased",
                                        "WeaponFire(Grenade)", "Thrown", "WeaponShot(Grenade)"}));
  EXPECT_EQ(rifle->ammo, 1);
  // A Ref turns empty once its object is destroyed, so it can still be asked after the blast, when
  // a plain pointer would dangle.
  Ref<GameObject> grenade = engine.Find("TestGrenade");
  ASSERT_TRUE(grenade);
  EXPECT_TRUE(throwRules->Only("HitObject").empty()) << "a throw casts no rays";

  Frames(40);  // 0.8 s: flying forward and dropping under gravity
  ASSERT_TRUE(grenade);
  EXPECT_GT(grenade->Position().z, 6.0f);
  // The wall is 0.5 thick around z = 7, so its near face is at 6.75.
  EXPECT_LT(grenade->Position().z, 6.75f) << "stopped by the wall";
  EXPECT_LT(grenade->Position().y, 0.5f) << "fell to the ground";
  // Only 0.8 s of the 1.5 s fuse has passed, so the grenade has done no harm yet, though it lies
  // close by.
  EXPECT_FLOAT_EQ(near->hitPoints, 100.0f);
  // Brings the flight to 1.6 s, just past the fuse.
  Frames(40);
  EXPECT_FALSE(grenade) << "gone on its fuse";
  ASSERT_TRUE(throwRules->deaths.count("Near")) << "the near one died";
  // The kill is credited to the thrower, not to the grenade that did the damage.
  EXPECT_EQ(throwRules->deaths["Near"].attacker.Get(), &player->Object());
  EXPECT_FLOAT_EQ(far->hitPoints, 100.0f);
  EXPECT_EQ(AudioSystem().PlayCount("boom"), 1);
}

TEST_F(Grenades, CancelledPullThrowsNothingAndAnEmptyStockCannotBePulled) {
  throwRules->cancelOnRelease = true;
  Frames(1);
  HoldAndRelease(/*grenadeInput=*/false);
  EXPECT_EQ(engine.Find("TestGrenade"), nullptr);
  // A cancelled pull costs nothing: the stock is taken from only when a grenade really leaves.
  EXPECT_EQ(rifle->ammo, 2);

  throwRules->cancelOnRelease = false;
  // With no stock the pull must not even begin, so letting go afterwards has nothing to throw.
  rifle->ammo = 0;
  player->input.fireHold = true;
  Frames(3);
  EXPECT_FALSE(rifle->Pulling());
  player->input.fireHold = false;
  Frames(1);
  EXPECT_EQ(engine.Find("TestGrenade"), nullptr);
}

TEST_F(Grenades, ContactExplosiveGoesOffOnTheFirstThingItTouchesButNotItsThrower) {
  GameObject* ball = engine.CreateObject("Ball");
  ball->SetPosition({0, 1.7f, 0.8f});  // against the player's capsule
  ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
  auto* body = ball->AddComponent<Rigidbody>();
  body->useGravity = false;
  body->velocity = {0, 0, 8};
  auto* charge = ball->AddComponent<Explosive>();
  charge->explodeOnContact = true;
  // Without this the ball, which starts against the player, could count him as the first thing it
  // touches and go off at once.
  charge->ignoreRoot = &player->Object();
  charge->radius = 2.0f;
  charge->explosionSound = AudioClip{"boom"};
  MakeWall("Wall", {0, 1.7f, 6});
  Ref<GameObject> live = ball;
  Frames(20);  // 0.4 s: 3.2 units, short of the wall
  ASSERT_TRUE(live);
  EXPECT_FALSE(charge->exploded);
  // Another 3.2 units would take it from z = 4 to 7.2, beyond the wall at 6, so contact falls
  // within these frames.
  Frames(20);
  EXPECT_FALSE(live);
  EXPECT_EQ(throwRules->Only("ExplosionHit"), (Strings{"ExplosionHit(Wall)"}));
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f) << "the blast, 5 units off, does not reach him";
}

}  // namespace hedgerow::test

namespace hedgerow::test {

TEST_F(Grenades, ReleasesAndThrowsAreCountedForWhoeverFollowsTheWeapon) {
  Frames(1);
  HoldAndRelease(/*grenadeInput=*/true);
  EXPECT_EQ(rifle->pullsReleased, 1);
  EXPECT_EQ(rifle->throwsDone, 1);

  throwRules->cancelOnRelease = true;  // let go, but nothing leaves the hand
  Frames(50);
  HoldAndRelease(/*grenadeInput=*/true);
  // Letting go counts even when the throw is called off. Two releases against one throw is how a
  // follower can tell that a pull was cancelled.
  EXPECT_EQ(rifle->pullsReleased, 2);
  EXPECT_EQ(rifle->throwsDone, 1);
}

}  // namespace hedgerow::test
