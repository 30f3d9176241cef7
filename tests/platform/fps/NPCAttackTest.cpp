#include "FpsFixture.h"
#include "platform/fps/NpcAI.h"

namespace hedgerow::test {

using Strings = std::vector<std::string>;

namespace {
// Notes the player's health at the moment each enemy shot is announced.
class ShotRules : public RecordingRules {
 public:
  FPSPlayer* player = nullptr;
  std::vector<float> healthAtShot;
  void NpcShot(NPCAttack& a) override {
    RecordingRules::NpcShot(a);
    healthAtShot.push_back(player ? player->hitPoints : -1.0f);
  }
};
}  // namespace

class EnemyFire : public FpsTest {
 protected:
  void SetUp() override {
    FpsTest::SetUp();
    shotRules = std::make_shared<ShotRules>();
    FpsSystem().SetRules(shotRules);
    MakePlayer();
    shotRules->player = player;
  }
  // An enemy 10 units ahead, facing the player, its gun at the height of the player's middle.
  NPCAttack* MakeGunman(const Vec3& at = {0, 0, 10}) {
    CharacterDamage* enemy = MakeCharacter("Gunman", at);
    enemy->Object().SetEulerAngles({0, 180, 0});
    auto* gun = enemy->Object().AddComponent<NPCAttack>();
    gun->eyeHeight = 1.0f;
    gun->accuracy = 1.0f;
    gun->damage = 15.0f;
    gun->fireSound = AudioClip{"npcshot"};
    return gun;
  }
  std::shared_ptr<ShotRules> shotRules;
};

TEST_F(EnemyFire, ShotHurtsThePlayerWithTheShooterAsAttackerAfterTheHook) {
  NPCAttack* gun = MakeGunman();
  Frames(1);
  gun->FireOneShot();
  EXPECT_TRUE(gun->lastShotHitPlayer);
  EXPECT_FLOAT_EQ(player->hitPoints, 85.0f);
  EXPECT_EQ(player->LastAttacker(), engine.Find("Gunman"));
  EXPECT_EQ(shotRules->Only("NpcShot"), (Strings{"NpcShot(Gunman)"}));
  EXPECT_EQ(shotRules->healthAtShot, (std::vector<float>{100.0f})) << "the hook runs before the shot lands";
  EXPECT_EQ(AudioSystem().PlayCount("npcshot"), 1);
}

TEST_F(EnemyFire, ShotOnTheRelayColliderGoesThroughTheRelay) {
  GameObject* shield = engine.CreateObject("HitBox", &player->Object());
  shield->SetLocalPosition({0, 0, 0.9f});  // in front of the capsule, towards the enemy
  shield->AddComponent<BoxCollider>()->SetSize({1, 2, 0.2f});
  shield->AddComponent<DamageRelay>();
  NPCAttack* gun = MakeGunman();
  Frames(1);
  gun->FireOneShot();
  EXPECT_FLOAT_EQ(player->hitPoints, 85.0f);
  EXPECT_EQ(shotRules->Only("RelayDamage"), (Strings{"RelayDamage(15)"}));
  EXPECT_EQ(player->LastAttacker(), nullptr) << "relayed damage names no attacker";
}

TEST_F(EnemyFire, CoverAndRangeStopTheShot) {
  NPCAttack* gun = MakeGunman();
  BoxCollider* cover = MakeWall("Cover", {0, 1, 5});
  Frames(1);
  gun->FireOneShot();
  EXPECT_FALSE(gun->lastShotHitPlayer);
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
  EXPECT_EQ(shotRules->Only("NpcShot").size(), 1u) << "announced even when it misses";

  cover->Object().SetActive(false);
  gun->range = 5.0f;
  gun->FireOneShot();
  EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
  gun->range = 100.0f;
  gun->FireOneShot();
  EXPECT_FLOAT_EQ(player->hitPoints, 85.0f);
}

TEST_F(EnemyFire, PoorAimMissesSomeShotsOfManyButNotAll) {
  NPCAttack* gun = MakeGunman({0, 0, 40});
  gun->accuracy = 0.0f;
  gun->maxSpread = 3.0f;  // at 40 units, the capsule covers about a third of the cone
  gun->damage = 0.5f;
  Frames(1);
  int hits = 0;
  for (int i = 0; i < 60; ++i) {
    gun->FireOneShot();
    hits += gun->lastShotHitPlayer ? 1 : 0;
  }
  EXPECT_GT(hits, 5);
  EXPECT_LT(hits, 55);
}

TEST_F(EnemyFire, MindChasesThenShootsAtTheRateOfItsGunAndStopsWhenDisabled) {
  NPCAttack* gun = MakeGunman({0, 0, 30});
  gun->fireRate = 0.49f;  // every 25th frame, with room for rounding
  auto* mind = gun->Object().AddComponent<NpcAI>();
  mind->attackRange = 15.0f;
  mind->runSpeed = 5.0f;
  Frames(1);
  EXPECT_EQ(mind->state, NpcAI::State::Chase);
  EXPECT_EQ(gun->shotsFired, 0);
  Frames(160);  // 3.2 s: closes 15 units in 3, then stands and fires
  EXPECT_EQ(mind->state, NpcAI::State::Attack);
  EXPECT_NEAR(gun->Object().Position().z, 15.0f, 0.3f);
  const int shots = gun->shotsFired;
  EXPECT_GE(shots, 1);
  Frames(50);
  EXPECT_EQ(gun->shotsFired, shots + 2);
  EXPECT_LT(player->hitPoints, 100.0f);

  mind->SetEnabled(false);
  const float hp = player->hitPoints;
  Frames(50);
  EXPECT_FLOAT_EQ(player->hitPoints, hp);
}

TEST_F(EnemyFire, MindPatrolsItsPointsUntilItSeesThePlayer) {
  NPCAttack* gun = MakeGunman({0, 0, 30});
  auto* mind = gun->Object().AddComponent<NpcAI>();
  mind->sightRange = 25.0f;  // the player, 30 away, is out of sight
  GameObject* a = engine.CreateObject("A");
  a->SetPosition({4, 0, 30});
  GameObject* b = engine.CreateObject("B");
  b->SetPosition({4, 0, 34});
  mind->patrolPoints = {a, b};
  mind->walkSpeed = 2.0f;
  Frames(150);  // 3 s: reaches A in 2 s, turns towards B
  EXPECT_EQ(mind->state, NpcAI::State::Patrol);
  EXPECT_EQ(mind->patrolIndex, 1);
  EXPECT_NEAR(gun->Object().Position().x, 4.0f, mind->waypointRadius);
  EXPECT_GT(gun->Object().Position().z, 31.0f);
  EXPECT_EQ(gun->shotsFired, 0);

  // Behind its back, near as he is, the player goes unseen; in front of it he does not.
  player->Object().SetPosition({4, 1, 26});
  Frames(2);
  EXPECT_EQ(mind->state, NpcAI::State::Patrol);
  player->Object().SetPosition({4, 1, 40});
  Frames(2);
  EXPECT_EQ(mind->state, NpcAI::State::Attack);
}

}  // namespace hedgerow::test
