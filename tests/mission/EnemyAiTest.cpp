/*
 * Checks a soldier from his walk to his death: he follows a path, runs once the first shot is
 * fired, stops at a shooting point to hurt the player, and leaves a ragdoll when he dies. The
 * path's waypoint event calls Attack, which has no effect until Constants::fired has raised the
 * alarm. Die counts the kill, asks the spawner for a replacement and, after the last kill, leads
 * to the result screen. The tests set the shared constants, step time and read the soldier's
 * components, so a flag set between steps is seen on the next one.
 */
#include <string>
#include <vector>

#include "MissionLevelFixture.h"
#include "mission/EnemiesHandler.h"
#include "mission/EnemyAi.h"
#include "mission/SceneUIManager.h"
#include "platform/animation/Animation.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

namespace hedgerow::test {
namespace {

using Soldier = ::hedgerow::EnemyAi;

// Two bodies let a test tell a blast that moves all parts from a push on the chest alone. Gravity
// is off, so it cannot alter the speeds given at death.
const char* kRagdoll = R"({"name": "Ragdoll", "children": [
  {"name": "Chest", "position": [0, 1.2, 0], "components": [{"type": "Rigidbody", "useGravity": false}]},
  {"name": "Leg", "position": [0, 0.4, 0], "components": [{"type": "Rigidbody", "useGravity": false}]}]})";

const char* kReplacement = R"({"name": "Replacement", "children": [{"name": "Body", "tag": "Flesh"}]})";

// One soldier walking north along x = 0 at speed 2; waypoint 1 (z = 4) is a shooting point. The
// player stands off to the east.
const char* kScene = R"({"objects": [
  {"name": "FPS Player", "position": [20, 0, 4], "components": [
    {"type": "FPSPlayer"}, {"type": "DamageRelay", "player": "@FPS Player:FPSPlayer"}]},
  {"name": "Path", "components": [{"type": "WaypointPath", "curved": false}], "children": [
    {"name": "W0"}, {"name": "W1", "position": [0, 0, 4]}, {"name": "W2", "position": [0, 0, 400]}]},
  {"name": "Spawns", "children": [{"name": "Level0", "children": [
    {"name": "A"}, {"name": "B", "position": [5, 0, 0]}]}]},
  {"name": "Spawner", "components": [{"type": "EnemiesHandler", "enemiesLevelPositions": ["@Spawns/Level0"],
    "enemiesModel": "template:Replacement", "enemiesAlreadyCreated": [1]}]},
  {"name": "Soldier", "components": [
    {"type": "PathMover", "path": "@Path:WaypointPath", "speed": 2, "orientToPath": false,
     "events": [{"waypoint": 1, "calls": [{"target": "@Soldier", "component": "EnemyAi", "operation": "Attack"}]}]},
    {"type": "Animation", "clips": [{"name": "walk", "wrap": "loop"}, {"name": "run", "wrap": "loop"},
                                    {"name": "shoot", "wrap": "loop"}]},
    {"type": "EnemyAi", "anim": "@Soldier:Animation", "muzzleFlash": "@Soldier/Flash:Renderer",
     "deadReplacement": "template:Ragdoll"}],
   "children": [{"name": "Body", "tag": "Flesh"},
                {"name": "Flash", "components": [{"type": "Renderer", "enabled": false}]}]}
]})";

class EnemyAiTest : public MissionLevelTest {
 protected:
  void SetUp() override {
    MissionLevelTest::SetUp();
    engine.GetContent().AddTemplate("Ragdoll", kRagdoll);
    engine.GetContent().AddTemplate("Replacement", kReplacement);
  }
  void Start(const std::string& scene = kScene) {
    // Level 0 has the scene's two spawn points, and the first of them is already counted as used.
    Constants::levelSelected = 0;
    Play(scene);
    Constants::totalEnemies = 3;  // after the spawner's table
  }
  // Gives null once the soldier has been destroyed, while Mover and Anim are for use as long as he
  // is there.
  Soldier* Ai() const {
    GameObject* o = engine.FindByPath("Soldier");
    return o ? o->GetComponent<Soldier>() : nullptr;
  }
  PathMover* Mover() const { return At("Soldier")->GetComponent<PathMover>(); }
  Animation* Anim() const { return At("Soldier")->GetComponent<Animation>(); }
  bool FlashShown() const { return At("Soldier/Flash")->GetComponent<Renderer>()->IsVisible(); }
  float Health() const { return At("FPS Player")->GetComponent<FPSPlayer>()->hitPoints; }
  // Turns seconds into whole frames of 0.1 s, so 3.0 becomes 30. Adding 0.5 before the cast keeps
  // a product slightly below a whole number from losing a frame.
  void Walk(double seconds) { engine.StepFrames(static_cast<int>(seconds * 10 + 0.5), 0.1); }
  // Steps frames of 0.1 s until the soldier stops at a shooting point; false if he never does.
  bool WalkToShootingPoint() {
    // Fifty frames make 5 s. Even at walking speed 2 the point at z = 4 is reached after 2 s, so
    // the bound ends just a failed walk.
    for (int i = 0; i < 50; ++i) {
      engine.Step(0.1);
      if (Mover()->IsPaused()) return true;
    }
    return false;
  }
};

using EnemyAi = EnemyAiTest;

TEST_F(EnemyAi, WalksUntilTheFirstShotAndDoesNotAttackBeforeIt) {
  Start();
  ASSERT_NE(Ai(), nullptr);
  EXPECT_EQ(Ai()->Player(), At("FPS Player"));
  EXPECT_TRUE(Anim()->IsPlaying("walk"));

  // Three seconds at speed 2 lead to about z = 6. The event at z = 4 has therefore called Attack
  // on a soldier who is not alarmed, and nothing may come of it.
  Walk(3.0);  // past the shooting point
  EXPECT_GT(At("Soldier")->Position().z, 4.0f);
  EXPECT_FALSE(Mover()->IsPaused());
  EXPECT_TRUE(Anim()->IsPlaying("walk"));
  EXPECT_FALSE(FlashShown());
  EXPECT_EQ(Health(), 100.0f);
  EXPECT_FALSE(Ai()->Alarmed());
  EXPECT_FLOAT_EQ(Mover()->speed, 2.0f);
}

TEST_F(EnemyAi, FirstShotMakesEverySoldierRunOnce) {
  Start();
  GameObject* second = engine.CreateObject("Second");
  // A different starting speed and no animation show that the alarm sets 8 for each soldier and
  // does not depend on the scene's wiring.
  second->AddComponent<PathMover>()->speed = 1.0f;
  auto* secondAi = second->AddComponent<Soldier>();
  // Gives the new soldier a first frame before the shot is announced.
  engine.Step(0.1);

  Constants::fired = true;
  engine.Step(0.1);
  EXPECT_TRUE(Ai()->Alarmed());
  EXPECT_FLOAT_EQ(Mover()->speed, 8.0f);
  EXPECT_TRUE(Anim()->IsPlaying("run"));
  EXPECT_FALSE(Anim()->IsPlaying("walk"));
  EXPECT_TRUE(secondAi->Alarmed());
  EXPECT_FLOAT_EQ(second->GetComponent<PathMover>()->speed, 8.0f);

  // Handled once: a later speed change is not undone by the alarm.
  Mover()->ChangeSpeed(3.0f);
  engine.Step(0.1);
  EXPECT_FLOAT_EQ(Mover()->speed, 3.0f);
}

TEST_F(EnemyAi, AttacksAtShootingPointsHurtingThePlayerTwiceThenRunsOnAtSix) {
  Start();
  // The flag has to be up before he reaches the waypoint, or he would walk straight past it.
  Constants::fired = true;
  ASSERT_TRUE(WalkToShootingPoint());
  EXPECT_NEAR(At("Soldier")->Position().z, 4.0f, 1e-4f);
  EXPECT_TRUE(Anim()->IsPlaying("shoot"));
  EXPECT_TRUE(FlashShown());
  EXPECT_EQ(Health(), 80.0f) << "10 through ApplyDamage and 10 more through the relay";
  // The player stands at x = 20 and z = 4, level with the waypoint, so facing him means looking
  // along +x.
  EXPECT_NEAR(At("Soldier")->Forward().x, 1.0f, 1e-4f) << "faces the player";

  // The halt lasts 2 s: after 1.9 s he still stands, and the next tenth sends him on.
  engine.Step(1.9);
  EXPECT_TRUE(Mover()->IsPaused());
  engine.Step(0.1);
  EXPECT_FALSE(Mover()->IsPaused());
  EXPECT_FLOAT_EQ(Mover()->speed, 6.0f);
  EXPECT_TRUE(Anim()->IsPlaying("run"));
  EXPECT_FALSE(FlashShown());
  const float z = At("Soldier")->Position().z;
  engine.Step(1.0);
  EXPECT_NEAR(At("Soldier")->Position().z, z + 6.0f, 1e-3f);
  EXPECT_EQ(Health(), 80.0f);
}

TEST_F(EnemyAi, AttackWithoutTheRelayHurtsOnce) {
  std::string scene = kScene;
  const std::string relay = R"(, {"type": "DamageRelay", "player": "@FPS Player:FPSPlayer"})";
  // The fragment must match the scene text exactly. If it were not found, replace would throw and
  // the test would fail instead of running with the relay still in place.
  scene.replace(scene.find(relay), relay.size(), "");
  Start(scene);
  Constants::fired = true;
  // One step raises the alarm, after which Attack can be called without walking to the point.
  engine.Step(0.1);
  Ai()->Attack();
  EXPECT_EQ(Health(), 90.0f);
}

TEST_F(EnemyAi, DieSpawnsAReplacementCountsTheKillAndThrowsTheRagdoll) {
  Start();
  engine.Step(0.1);
  // The place is noted first because the soldier is about to be destroyed.
  const Vec3 at = At("Soldier")->Position();
  Ai()->Die();
  EXPECT_EQ(Constants::killCounter, 1);
  GameObject* replacement = engine.Find("Replacement");
  ASSERT_NE(replacement, nullptr);
  // One enemy was already counted, so the next point is index 1, B at x = 5.
  EXPECT_EQ(replacement->Position(), Vec3(5, 0, 0));
  EXPECT_EQ(EnemiesHandler::instance->TotalEnemiesCreated(), 2);

  GameObject* ragdoll = engine.Find("Ragdoll");
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_NEAR(glm::distance(ragdoll->Position(), at), 0.0f, 1e-4f);

  // Blown away from a point 2.5 below the player, each body by 4.5 to 7.5.
  const Vec3 away = glm::normalize(at - (At("FPS Player")->Position() - Vec3(0, 2.5f, 0)));
  for (const char* part : {"Chest", "Leg"}) {
    SCOPED_TRACE(part);
    const Vec3 v = ragdoll->FindChild(part)->GetComponent<Rigidbody>()->velocity;
    EXPECT_GE(glm::length(v), 4.5f);
    EXPECT_LE(glm::length(v), 7.5f);
    // Both vectors have length 1, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(glm::dot(glm::normalize(v), away), 1.0f, 1e-4f);
  }

  // Destruction takes effect with the next step, and a step of no length is enough for it.
  engine.Step(0.0);
  EXPECT_EQ(engine.FindByPath("Soldier"), nullptr) << "the soldier is gone";
}

TEST_F(EnemyAi, WithoutExplosionOnlyTheChestIsPushedAwayFromThePlayer) {
  Start();
  Ai()->explosionCheck = false;
  engine.Step(0.1);
  const Vec3 at = At("Soldier")->Position();
  Ai()->Die();
  GameObject* ragdoll = engine.Find("Ragdoll");
  ASSERT_NE(ragdoll, nullptr);
  // This push starts from the player's own position, without the drop of 2.5 used for the blast,
  // and has a fixed speed of 10.
  const Vec3 chest = ragdoll->FindChild("Chest")->GetComponent<Rigidbody>()->velocity;
  EXPECT_NEAR(glm::distance(chest, glm::normalize(at - At("FPS Player")->Position()) * 10.0f), 0.0f, 1e-4f);
  EXPECT_EQ(ragdoll->FindChild("Leg")->GetComponent<Rigidbody>()->velocity, Vec3(0.0f));
}

TEST_F(EnemyAi, DyingTwiceCountsOneKill) {
  Start();
  engine.Step(0.1);
  Ai()->Die();
  // The soldier still exists here because no step has passed, so the second call reaches the same
  // object and must change nothing.
  Ai()->Die();
  EXPECT_EQ(Constants::killCounter, 1);
  EXPECT_EQ(EnemiesHandler::instance->TotalEnemiesCreated(), 2);
}

TEST_F(EnemyAi, LastKillCompletesTheMission) {
  Start();
  auto* hud = engine.CreateObject("HUD")->AddComponent<SceneUIManager>();
  GameObject* complete = engine.CreateObject("GameCompleteDialog", hud->Object().Parent());
  hud->gameCompleteDialogue = complete;
  engine.Step(0.0);  // the HUD's start: time stops behind the objective dialog
  engine.SetTimeScale(1.0);
  Constants::totalEnemies = 2;
  Constants::killCounter = 0;

  Ai()->Die();  // one of two
  // Waiting longer than the 2 s delay shows that the first of two kills did not start the result
  // screen.
  engine.Step(2.5);
  EXPECT_FALSE(complete->ActiveInHierarchy());

  GameObject* other = engine.CreateObject("Other");
  // This soldier has no path, animation or ragdoll, and his death must count all the same.
  auto* last = other->AddComponent<Soldier>();
  engine.Step(0.1);
  last->Die();
  EXPECT_EQ(Constants::killCounter, 2);
  engine.Step(2.5);
  EXPECT_TRUE(complete->ActiveInHierarchy()) << "the result screen follows 2 s after the last kill";
}

TEST_F(EnemyAi, DeathWithoutASpawnerStillCounts) {
  Start();
  engine.Destroy(engine.Find("Spawner"));
  // The step removes the spawner before Die goes looking for it.
  engine.Step(0.1);
  Ai()->Die();
  EXPECT_EQ(Constants::killCounter, 1);
  EXPECT_EQ(engine.Find("Replacement"), nullptr);
  EXPECT_TRUE(engine.GetLog().Contains("no EnemiesHandler in the scene"));
}

}  // namespace
}  // namespace hedgerow::test
