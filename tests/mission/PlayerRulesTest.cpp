#include "ShotRulesFixture.h"
#include "platform/fps/DamageRelay.h"
#include "platform/physics/SphereCollider.h"

namespace hedgerow::test {

// The player with the HUD and the control panel's armour bar, pick button and zoom peers.
class PlayerRules : public ShotScene {
 protected:
  // The base set-up runs first, since everything here is added to the scene it prepares. The fill
  // is a child of the bar, so the bar's active state and the fill's amount can be checked apart.
  void SetUp() override {
    ShotScene::SetUp();
    MakePlayer();
    MakeWeapon();
    MakeHud();
    GameObject* panel = engine.CreateObject("Controls");
    armourBar = engine.CreateObject("ArmourBar", panel);
    armourFill = engine.CreateObject("Fill", armourBar)->AddComponent<Image>();
    pickButton = engine.CreateObject("Pick", panel);
    auto* controls = panel->AddComponent<ControlPanelStandIn>();
    controls->fill = armourFill;
    controls->pick = pickButton;
  }
  // Call it before Begin, since the tests expect the armour worked out from these two values right
  // after start-up. With upgrade 2 and a base of 50 the armour starts at 2 x 50 = 100.
  void Armour(bool enabled, int upgrade) {
    Store().SetInt("Armour_Selected", enabled ? 1 : 0);
    Store().SetInt("Armor_Upgrade", upgrade);
  }

  GameObject* armourBar = nullptr;
  Image* armourFill = nullptr;
  GameObject* pickButton = nullptr;
};

using PlayerArmour = PlayerRules;

// Four hits of 50 against 100 armour: the first two take it to 50 and to 0, the third only removes
// the bar and the invulnerable flag, and the fourth takes health from 100 to 50. The hit that
// finds the armour empty costs no health.
TEST_F(PlayerArmour, TwoTimesFiftyAbsorbsAHundredThenOnlyTheBarGoesThenHealthTakesTheHits) {
  Armour(true, 2);
  player->armorBaseHealth = 50.0f;
  // Hidden beforehand so that the check after Begin shows start-up switching the bar on, not a bar
  // that was on already.
  armourBar->SetActive(false);
  NPCAttack* gun = MakeGunman("Gunman", {0, 1, 10}, 50.0f);
  Begin();
  EXPECT_TRUE(player->invulnerable);
  EXPECT_FLOAT_EQ(player->armorHealth, 100.0f);
  EXPECT_TRUE(armourBar->ActiveSelf());

  gun->FireOneShot();
  EXPECT_FLOAT_EQ(player->armorHealth, 50.0f);
  // The fill is the share of the starting armour that is left, here 50 / 100.
  EXPECT_FLOAT_EQ(armourFill->FillAmount(), 0.5f);
  EXPECT_GT(armourFill->color.r, armourFill->color.g) << "the bar moves towards red";
  const float greenAfterOne = armourFill->color.g;
  Frames(1);
  gun->FireOneShot();
  EXPECT_FLOAT_EQ(player->armorHealth, 0.0f);
  EXPECT_FLOAT_EQ(armourFill->FillAmount(), 0.0f);
  EXPECT_LT(armourFill->color.g, greenAfterOne);
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
  EXPECT_TRUE(armourBar->ActiveSelf());

  gun->FireOneShot();  // finds the armour used up
  EXPECT_FALSE(armourBar->ActiveSelf());
  EXPECT_FALSE(player->invulnerable);
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);

  gun->FireOneShot();
  EXPECT_FLOAT_EQ(player->hitPoints, 50.0f);
}

TEST_F(PlayerArmour, WithoutArmourTheBarIsHiddenAndEveryHitReachesHealth) {
  Armour(false, 5);
  // Leftover values that start-up has to clear, because the stored selection is off. The stored
  // upgrade of 5 must not count without the selection either.
  player->invulnerable = true;
  player->armorHealth = 40.0f;
  Begin();
  EXPECT_FALSE(player->invulnerable);
  EXPECT_FLOAT_EQ(player->armorHealth, 0.0f);
  EXPECT_FALSE(armourBar->ActiveSelf());
  MakeGunman("Gunman", {0, 1, 10}, 30.0f)->FireOneShot();
  EXPECT_FLOAT_EQ(player->hitPoints, 70.0f);
}

// The hit box stands between gunman and player, so the relay takes the shot and hands it on. The
// armour starts at 1 x 50, and the hit of 20 leaves 30 of it with health untouched.
TEST_F(PlayerArmour, DamageRelayPassesItsHitsThroughTheArmour) {
  Armour(true, 1);
  player->armorBaseHealth = 50.0f;
  GameObject* shield = engine.CreateObject("HitBox", &player->Object());
  shield->SetLocalPosition({0, 0, 0.9f});  // in front of the capsule, towards the gunman
  shield->AddComponent<BoxCollider>()->SetSize({1, 2, 0.2f});
  auto* relay = shield->AddComponent<DamageRelay>();
  NPCAttack* gun = MakeGunman("Gunman", {0, 1, 10}, 20.0f);
  Begin();
  ASSERT_EQ(relay->Player(), player);

  gun->FireOneShot();
  EXPECT_FLOAT_EQ(relay->lastDamage, 20.0f);
  EXPECT_FLOAT_EQ(player->armorHealth, 30.0f);
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
  EXPECT_EQ(player->LastAttacker(), nullptr) << "relayed hits have no attacker";
}

using ReviveOffer = PlayerRules;

TEST_F(ReviveOffer, HealthBelowTwentyFreezesTheGameOnceUntilRevived) {
  player->hitPoints = 25.0f;
  NPCAttack* gun = MakeGunman("Gunman", {0, 1, 10}, 10.0f);
  Begin();
  Frames(5);
  EXPECT_FALSE(Shown("Revive"));

  gun->FireOneShot();
  EXPECT_FLOAT_EQ(player->hitPoints, 15.0f);
  // The offer is looked for only after a frame has run following the hit. 15 is under the limit of
  // 20, while the 25 of the first five frames was not.
  Frames(1);
  EXPECT_TRUE(Shown("Revive"));
  EXPECT_EQ(engine.TimeScale(), 0.0);

  hud->Later(true);  // declined
  EXPECT_FALSE(Shown("Revive"));
  // Health is still 15 here, so only the remembered refusal keeps the offer from coming back
  // during these frames.
  Frames(20);
  EXPECT_FALSE(Shown("Revive"));
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_FLOAT_EQ(player->hitPoints, 15.0f);

  // A revive fills the health and lets the offer come again.
  hud->Revive_Video();
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
  // Nine hits of 10 take 100 down to 10, which is under 20 yet above zero, so the player is alive
  // to be offered the revive.
  for (int i = 0; i < 9; ++i) gun->FireOneShot();
  Frames(1);
  EXPECT_FLOAT_EQ(player->hitPoints, 10.0f);
  EXPECT_TRUE(Shown("Revive"));
  EXPECT_EQ(engine.TimeScale(), 0.0);
}

// A hit of 30 on 25 health passes the limit of 20 and kills in one go. Being dead has to win over
// the offer: the clock keeps running and the game-over dialog follows within 2.1 s.
TEST_F(ReviveOffer, APlayerKilledOutrightIsNotOfferedARevive) {
  player->hitPoints = 25.0f;
  NPCAttack* gun = MakeGunman("Gunman", {0, 1, 10}, 30.0f);
  Begin();
  gun->FireOneShot();
  EXPECT_TRUE(player->dead);
  Frames(1);
  EXPECT_FALSE(Shown("Revive"));
  EXPECT_EQ(engine.TimeScale(), 1.0);
  Run(2.1);
  EXPECT_TRUE(Shown("GameOverDialog"));
}

using PickButton = PlayerRules;

// Kit and crate are both 1.5 away at eye height and have the same collider, so the tag alone makes
// the difference when the player turns from one to the other. Moving the kit to 6 then tests the
// reach with the tag still in place.
TEST_F(PickButton, ShownWhileAUsableItemIsInFrontOfThePlayer) {
  GameObject* kit = engine.CreateObject("Medkit");
  kit->SetTag("Usable");
  kit->SetPosition({0, kEye, 1.5f});
  kit->AddComponent<SphereCollider>()->SetRadius(0.3f);
  GameObject* crate = engine.CreateObject("Crate");
  crate->SetPosition({1.5f, kEye, 0});
  crate->AddComponent<SphereCollider>()->SetRadius(0.3f);
  pickButton->SetActive(false);
  Begin();
  EXPECT_TRUE(pickButton->ActiveSelf());

  AimAt(*crate);
  Frames(1);
  EXPECT_FALSE(pickButton->ActiveSelf());
  AimAt(*kit);
  Frames(1);
  EXPECT_TRUE(pickButton->ActiveSelf());
  kit->SetPosition({0, kEye, 6});  // out of reach
  Frames(1);
  EXPECT_FALSE(pickButton->ActiveSelf());
}

// The sniper rifle slows the look while zoomed; a long press let go, or moving prone, hides the
// zoom slider.
class SniperZoom : public PlayerRules {
 protected:
  // With withY off the recorder stores one number per call, so each list entry is one change of
  // the look. The HUD must exist before it can be given the recorder, hence the base set-up first.
  void SetUp() override {
    PlayerRules::SetUp();
    auto* look = camera->AddComponent<LookStandIn>();
    look->seen = &sensitivity;
    look->withY = false;
    hud->smoothMouseLook = look;
  }
  // Sets the button's state and runs frames so that the player sees it. Zoom(true) followed by
  // Zoom(false) is a tap of one frame.
  void Zoom(bool held, int frames = 1) {
    player->input.zoomHold = held;
    Frames(frames);
  }
  std::vector<float> sensitivity;
};

// The zoom outlasts the first tap's release and ends with the second tap. Each tap adds exactly
// one entry to the list.
TEST_F(SniperZoom, TapsTurnTheSlowLookOnAndOffWithoutTouchingTheSlider) {
  MakeWeapon("Sniper");
  Begin();
  Zoom(true);
  Zoom(false);
  EXPECT_TRUE(player->zoomed);
  EXPECT_EQ(sensitivity, (std::vector<float>{SceneUIManager::kZoomedLookSensitivity}));
  Zoom(true);
  Zoom(false);
  EXPECT_FALSE(player->zoomed);
  EXPECT_EQ(sensitivity,
            (std::vector<float>{SceneUIManager::kZoomedLookSensitivity, SceneUIManager::kLookSensitivity}));
  EXPECT_TRUE(Shown("ZoomSlider"));
}

TEST_F(SniperZoom, LongPressLetGoEndsTheZoomAndHidesTheSlider) {
  struct Case {
    const char* weapon;
    std::vector<float> sensitivity;
  };
  const Case cases[] = {
      {"Sniper", {SceneUIManager::kZoomedLookSensitivity, SceneUIManager::kLookSensitivity}},
      {"Rifle", {}},
  };
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    MakeWeapon(c.weapon);
    // Switched on by hand for each case, because letting go in the previous case has hidden it and
    // a hidden slider would prove nothing.
    hud->ZoomSliderActive(true);
    // The sniper case leaves two entries behind, and the rifle case must find none of its own.
    sensitivity.clear();
    Frames(1);
    Zoom(true, 30);  // 0.6 s, past the zoom delay
    EXPECT_TRUE(player->zoomed);
    Zoom(false);
    EXPECT_FALSE(player->zoomed);
    EXPECT_FALSE(Shown("ZoomSlider"));
    EXPECT_FALSE(Shown("ZoomImage"));
    EXPECT_EQ(sensitivity, c.sensitivity);
  }
}

TEST_F(SniperZoom, MovingProneEndsTheZoomAndHidesOnlyTheSlider) {
  MakeWeapon("Sniper");
  Begin();
  Zoom(true);
  Zoom(false);
  ASSERT_TRUE(player->zoomed);
  sensitivity.clear();
  // The zoom was put on by a tap, so no button is held and only the prone movement can end it. On
  // this path no look sensitivity is set, unlike the release of a long press.
  player->input.proneHold = true;
  player->input.moveY = 1.0f;
  Frames(3);
  EXPECT_FALSE(player->zoomed);
  EXPECT_FALSE(Shown("ZoomSlider"));
  EXPECT_TRUE(sensitivity.empty());
}

}  // namespace hedgerow::test
