/*
 * Drives the player through his inputs and ApplyDamage, and checks damage, zoom, pick-ups,
 * carrying and walking. Inputs are plain flags that stay as set until the test clears them, and
 * they take effect when frames of 0.02 s are run, so a press means set, run, clear and run again.
 * Damage passes through the installed rules, which decide what it costs, while the player himself
 * handles the sounds and his death.
 */
#include "FpsFixture.h"
#include "platform/fps/Pickup.h"

namespace hedgerow::test {

using Strings = std::vector<std::string>;

namespace {
// Armour that soaks hits until it is used up; the hit that finds it empty only takes it off.
class ArmourRules : public RecordingRules {
 public:
  std::vector<float> amounts;
  std::vector<std::string> attackers;
  // Doubles the base armour, which makes 100 here, and turns on the flag that sends hits to the
  // armour.
  void PlayerFirstFrame(FPSPlayer& p) override {
    RecordingRules::PlayerFirstFrame(p);
    p.invulnerable = true;
    p.armorHealth = p.armorBaseHealth * 2;
  }
  // Replaces the base handling instead of adding to it, and sees the amount as the player passes
  // it on.
  void PlayerDamage(FPSPlayer& p, float damage, GameObject* attacker, bool) override {
    amounts.push_back(damage);
    attackers.push_back(attacker ? attacker->Name() : "none");
    // A hit is not split. With 10 armour left, a hit of 60 takes the armour to -50 and the health
    // stays whole; the next hit clears the flag, and the one after that reaches the health.
    if (p.invulnerable && p.armorHealth > 0)
      p.armorHealth -= damage;
    else if (p.invulnerable)
      p.invulnerable = false;
    else
      p.hitPoints -= damage;
  }
};
}  // namespace

TEST_F(FpsTest, PlayerDamageGoesThroughTheRulesArmourThenHealthThenDeath) {
  auto armour = std::make_shared<ArmourRules>();
  FpsSystem().SetRules(armour);
  MakePlayer();
  player->painSound = AudioClip{"pain"};
  player->deathSound = AudioClip{"death"};
  GameObject* soldier = engine.CreateObject("Soldier");
  Frames(1);
  ASSERT_EQ(armour->Only("PlayerFirstFrame").size(), 1u);
  EXPECT_FLOAT_EQ(player->armorHealth, 100.0f);

  player->ApplyDamage(60.0f, soldier, false);
  // 60 + 40 uses up the 100 exactly, so the next hit finds no armour left.
  player->ApplyDamage(40.0f, soldier, false);
  EXPECT_FLOAT_EQ(player->armorHealth, 0.0f);
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f) << "the armour took both";
  player->ApplyDamage(30.0f, nullptr, false);
  EXPECT_FALSE(player->invulnerable) << "the hit that finds the armour used up only removes it";
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
  player->ApplyDamage(30.0f, soldier, true);
  EXPECT_FLOAT_EQ(player->hitPoints, 70.0f);
  EXPECT_EQ(player->LastAttacker(), soldier);
  // Four hits so far, and each one hurts aloud, even those that cost no health.
  EXPECT_EQ(AudioSystem().PlayCount("pain"), 4);
  EXPECT_FALSE(player->dead);

  // The amount is raised to 0 before the rules see it; otherwise subtracting -5 would add health.
  // It still reaches the rules, but plays no pain sound, as the count of 4 further down shows.
  player->ApplyDamage(-5.0f, soldier, false);
  EXPECT_FLOAT_EQ(armour->amounts.back(), 0.0f) << "a negative hit heals nobody";

  // 70 - 70 leaves exactly 0, which already counts as dead.
  player->ApplyDamage(70.0f, soldier, false);
  EXPECT_TRUE(player->dead);
  EXPECT_TRUE(player->restarting);
  EXPECT_FALSE(walker->Enabled()) << "the body stops";
  EXPECT_EQ(AudioSystem().PlayCount("death"), 1);
  EXPECT_EQ(AudioSystem().PlayCount("pain"), 4) << "the killing blow plays the death sound instead";
  EXPECT_EQ(armour->Only("PlayerDied").size(), 1u);
  EXPECT_EQ(armour->attackers, (Strings{"Soldier", "Soldier", "none", "Soldier", "Soldier", "Soldier"}));

  player->ApplyDamage(10.0f, soldier, false);
  player->Die();
  EXPECT_EQ(armour->amounts.size(), 6u) << "the dead take no more hits";
  EXPECT_EQ(armour->Only("PlayerDied").size(), 1u);
}

TEST_F(FpsTest, DamageRelayPassesHitsToThePlayerWithoutAnAttacker) {
  MakePlayer();
  GameObject* relayObj = engine.CreateObject("HitBox", &player->Object());
  relayObj->AddComponent<SphereCollider>()->SetRadius(0.6f);
  auto* relay = relayObj->AddComponent<DamageRelay>();
  GameObject* soldier = engine.CreateObject("Soldier");
  Frames(1);
  // Names an attacker first, so that the empty one after the relay's hit shows he was cleared and
  // not just never set.
  player->ApplyDamage(5.0f, soldier, false);
  ASSERT_EQ(relay->Player(), player);

  relay->ApplyDamage(12.0f);
  // 100 - 5 - 12 = 83.
  EXPECT_FLOAT_EQ(player->hitPoints, 83.0f);
  EXPECT_EQ(player->LastAttacker(), nullptr);
  EXPECT_EQ(rules->Only("RelayDamage"), (Strings{"RelayDamage(12)"}));
}

TEST_F(FpsTest, DamageRelayFindsThePlayerThroughTheMainCamerasController) {
  MakePlayer();
  // A relay that is not under the player: only the camera leads to him.
  GameObject* loose = engine.CreateObject("LooseHitBox");
  auto* relay = loose->AddComponent<DamageRelay>();
  // The relay looks for the player by itself during the frame; the test does not set the field.
  Frames(1);
  EXPECT_EQ(relay->player.Get(), player);
  relay->ApplyDamage(100.0f);
  EXPECT_TRUE(player->dead);
}

TEST_F(FpsTest, ZoomTogglesOnATapEndsOnAReleasedHoldAndWhenMovingProne) {
  MakePlayer();
  MakeRifle();
  GameObject* scope = engine.CreateObject("Scope");
  player->zoomImage = scope;
  rifle->showScope = true;
  Frames(1);
  // Holds for two frames, 0.04 s, which is short enough to count as a tap. The two frames after it
  // let the release be seen before the next press.
  auto tap = [&] {
    player->input.zoomHold = true;
    Frames(2);
    player->input.zoomHold = false;
    Frames(2);
  };
  tap();
  EXPECT_TRUE(player->zoomed);
  EXPECT_TRUE(scope->ActiveSelf());
  tap();
  EXPECT_FALSE(player->zoomed);
  EXPECT_FALSE(scope->ActiveSelf());

  // A hold zooms in on the press just as a tap does. What differs is the release: after a long
  // hold it ends the zoom, after a tap it leaves it on.
  player->input.zoomHold = true;
  Frames(30);  // held for 0.6 s, past the zoom delay
  EXPECT_TRUE(player->zoomed);
  player->input.zoomHold = false;
  Frames(1);
  EXPECT_FALSE(player->zoomed);

  tap();
  player->input.proneHold = true;
  // Both inputs stay set for the rest of the test, so the last tap comes from a player who is
  // still crawling.
  player->input.moveY = 1.0f;
  Frames(2);
  EXPECT_FALSE(player->zoomed);
  EXPECT_EQ(rules->Only("ZoomChanged"),
            (Strings{"ZoomChanged(TapOn,on)", "ZoomChanged(TapOff,off)", "ZoomChanged(TapOn,on)",
                     "ZoomChanged(HoldReleased,off)", "ZoomChanged(TapOn,on)", "ZoomChanged(Prone,off)"}));
  tap();
  EXPECT_FALSE(player->zoomed) << "no zoom while crawling";
}

TEST_F(FpsTest, ZoomNarrowsTheCameraToTheWeaponsFieldOfView) {
  MakePlayer();
  MakeRifle()->zoomFOV = 30.0f;
  auto* control = camera->GetComponent<CameraController>();
  Frames(1);
  EXPECT_FLOAT_EQ(control->fieldOfView, 60.0f);
  player->input.zoomHold = true;
  // 60 - 120 * 0.1 = 48, so the view is on its way and has not jumped to the weapon's 30.
  Frames(5);  // 0.1 s at 120 degrees a second
  EXPECT_NEAR(control->fieldOfView, 48.0f, 0.5f);
  // Another 0.4 s at that rate would take off 48 more degrees; the view must stop at 30.
  Frames(20);
  EXPECT_FLOAT_EQ(control->fieldOfView, 30.0f);
}

TEST_F(FpsTest, UsePressTakesAUsablePickupInFrontAndGrabsALooseBody) {
  MakePlayer();
  MakeRifle();
  rifle->ammo = 10;
  // Low enough to need the kit: 50 + 70 would be 120, which is cut to 100.
  player->hitPoints = 50.0f;
  GameObject* kit = engine.CreateObject("Medkit");
  kit->SetTag("Usable");
  kit->SetPosition({0, 1.7f, 1.5f});
  kit->AddComponent<BoxCollider>()->SetSize(Vec3(0.3f));
  auto* pickup = kit->AddComponent<Pickup>();
  pickup->healthAmount = 70.0f;
  pickup->ammoAmount = 15;
  pickup->pickupSound = AudioClip{"pickup"};
  Frames(1);
  EXPECT_EQ(player->objectInFront.Get(), kit);

  player->input.useHold = true;
  Frames(3);  // held: one pick-up only
  player->input.useHold = false;
  Frames(1);
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f) << "health stops at the maximum";
  EXPECT_EQ(rifle->ammo, 25);
  EXPECT_EQ(AudioSystem().PlayCount("pickup"), 1);
  EXPECT_EQ(engine.Find("Medkit"), nullptr);

  // Something in front that is not "Usable" is left alone.
  GameObject* crate = engine.CreateObject("Crate");
  crate->SetPosition({0, 1.7f, 1.5f});
  crate->AddComponent<BoxCollider>()->SetSize(Vec3(0.3f));
  auto* body = crate->AddComponent<Rigidbody>();
  // Keeps the crate hanging at eye height, so it stays in front of the player while he tries to
  // take it.
  body->useGravity = false;
  player->input.useHold = true;
  Frames(1);
  player->input.useHold = false;
  Frames(1);
  EXPECT_EQ(player->heldObject.Get(), nullptr);

  crate->SetTag("Usable");
  player->input.useHold = true;
  Frames(1);
  player->input.useHold = false;
  EXPECT_EQ(player->heldObject.Get(), crate);
  EXPECT_TRUE(walker->holdingObject);
  // While carried the body is kinematic, so gravity and forces do not move it; letting go has to
  // undo this, as checked at the end.
  EXPECT_TRUE(body->isKinematic);
  player->Object().SetPosition({3, 1, 0});
  Frames(3);
  EXPECT_NEAR(crate->Position().x, 3.0f, 1e-3f) << "the grabbed body is carried";
  // The input was off for three frames, so this counts as a new press, and with something in hand
  // a press lets it go.
  player->input.useHold = true;
  Frames(1);
  EXPECT_EQ(player->heldObject.Get(), nullptr);
  EXPECT_FALSE(walker->holdingObject);
  EXPECT_FALSE(body->isKinematic);
}

TEST_F(FpsTest, WalkerMovesTheMoverWhereTheCameraLooksAndStopsAtWalls) {
  MakePlayer();
  // Gives the body time to settle on the ground before its walking is measured.
  Frames(5);
  EXPECT_TRUE(walker->grounded);

  player->input.moveY = 1.0f;
  Frames(50);  // one second
  EXPECT_NEAR(player->Object().Position().z, walker->walkSpeed, 0.1f);
  EXPECT_FALSE(walker->canRun);

  player->input.sprintHold = true;
  Frames(50);
  EXPECT_TRUE(walker->canRun);
  EXPECT_TRUE(walker->sprintActive);
  // One second at each speed. The sum shows that the sprint speed stands by itself and is not
  // added on top of the walking speed.
  EXPECT_NEAR(player->Object().Position().z, walker->walkSpeed + walker->sprintSpeed, 0.2f);
  player->input.sprintHold = false;

  // Forward is still held, so turning the camera alone must swing the walk from +Z to +X and leave
  // z as it was.
  camera->SetLocalEulerAngles({0, 90, 0});  // looking along +X
  const float z = player->Object().Position().z;
  Frames(50);
  EXPECT_NEAR(player->Object().Position().x, walker->walkSpeed, 0.1f);
  EXPECT_NEAR(player->Object().Position().z, z, 1e-3f);

  MakeWall("Wall", {6, 1, z}, {0.5f, 4, 4});
  Frames(100);
  // The wall's near face is at 6 - 0.25 = 5.75, and the capsule's centre has to stay about its own
  // radius short of that.
  EXPECT_LT(player->Object().Position().x, 5.75f - 0.49f) << "the capsule stops at the wall";

  player->input.moveY = 0.0f;
  player->input.jumpPress = true;
  // Standing height is 1.0, so being above 1.05 after two frames means he has left the ground.
  Frames(2);
  player->input.jumpPress = false;
  EXPECT_GT(player->Object().Position().y, 1.05f);
  Frames(60);
  EXPECT_TRUE(walker->grounded);
  EXPECT_NEAR(player->Object().Position().y, 1.0f, 0.05f);
}

TEST_F(FpsTest, PlayerRulesRunEveryFrameEvenWhileHeIsDown) {
  struct Counting : RecordingRules {
    int frames = 0;
    void PlayerFrame(FPSPlayer&) override { ++frames; }
  };
  auto counting = std::make_shared<Counting>();
  FpsSystem().SetRules(counting);
  MakePlayer();
  Frames(3);
  // Kills him after three counted frames. The two that follow must count as well, which makes
  // five.
  player->ApplyDamage(500.0f, nullptr, false);
  Frames(2);
  EXPECT_EQ(counting->frames, 5);
}

}  // namespace hedgerow::test
