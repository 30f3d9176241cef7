/*
 * Plays the free zombie mode frame by frame: a detector collects tagged spawn points, the handler
 * puts up to three zombies on them, and each zombie walks to the player and strikes until shots
 * kill it. Tests choose the mode index and then build a scene through Start, in that order,
 * because the index has to stand before the first frames run. After that they advance game time in
 * 0.02 s steps and read the state of the handler, the detector and the zombies. Many expectations
 * sit just before or just after a delay runs out, so a changed delay or frame length shifts them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ModesFixture.h"
#include "mission/MissionRules.h"
#include "mission/SceneUIManager.h"
#include "modes/ZombieController.h"
#include "modes/ZombieModeHandler.h"
#include "modes/ZombieSpawnPointDetector.h"
#include "platform/animation/Animator.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/motion/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"

namespace hedgerow::test {
namespace {

// A zombie as the content builds one: an animator whose attack state lands a blow halfway through
// each 1 s cycle, an agent, a body collider, a marker, and its coin as child number 2.
const char* kZombie = R"({"name": "Zombie", "layer": 27, "components": [
  {"type": "Animator", "states": [{"name": "Idle"}, {"name": "Walk", "loop": true},
                                  {"name": "Attack", "length": 1, "loop": true}, {"name": "Dead"}],
   "transitions": [
     {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}]},
     {"from": "Walk", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
     {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
     {"from": "Attack", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}]},
     {"from": "*", "to": "Dead", "conditions": [{"parameter": "Dead", "mode": "if"}]}],
   "events": [{"clip": "Attack", "normalizedTime": 0.5,
               "binding": {"target": "@", "component": "ZombieController", "operation": "DamagePlayer"}}]},
  {"type": "NavAgent"},
  {"type": "ZombieController", "m_Animator": "@:Animator", "m_Agent": "@:NavAgent", "moveSpeed": 4},
  {"type": "BoxCollider", "size": [1, 2, 1]},
  {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
  {"type": "MinimapMarker"}],
 "children": [{"name": "Body"}, {"name": "Head", "tag": "HeadZombie", "layer": 27}, {"name": "ZombieCoin", "active": false}]})";

// The free zombie mode: the player at the origin's start point, `points` spawn points 10 units out
// inside the detector's sphere (which sits on the player's start), a walkable area round it all.
std::string ZombieScene(int points, float reInstantiate = 2.0f) {
  // Lines the points up along x: point p stands at (10 + p, 0, 10), so Point0 is about 14.1 units
  // from the detector and Point8 about 20.6, both well inside the radius of 40. Every entry but
  // the first gets a leading comma, and zero points give a valid empty child list.
  std::string list;
  for (int p = 0; p < points; ++p)
    list += std::string(p ? "," : "") + R"({"name": "Point)" + std::to_string(p) + R"(", "tag": "ZombieSpawnPoint",
      "position": [)" +
            std::to_string(10 + p) + R"(, 0, 10], "components": [{"type": "BoxCollider", "isTrigger": true}]})";
  return R"({"objects": [
    {"name": "Ground", "components": [{"type": "NavArea", "size": [200, 200]}]},
    {"name": "Player", "tag": "Player", "position": [50, 0, 50],
     "components": [{"type": "FPSPlayer", "hitPoints": 5000, "maximumHitPoints": 5000}]},
    {"name": "Starts", "children": [{"name": "S0", "position": [0, 0, 0], "rotation": [0, 90, 0]}]},
    {"name": "HUD", "components": [{"type": "SceneUIManager", "killCounterText": "@HUD/Kills:Text",
      "fpsPlayer": "@Player:FPSPlayer", "fPSPlayer": "@Player:FPSPlayer"}],
     "children": [{"name": "Kills", "components": [{"type": "Text"}]}]},
    {"name": "Points", "children": [)" +
         list + R"(]},
    {"name": "Detector", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "SphereCollider", "isTrigger": true, "radius": 40}, {"type": "ZombieSpawnPointDetector"}]},
    {"name": "Mode", "components": [{"type": "ZombieModeHandler", "zombies": ["template:Zombie"],
      "reInstantiate_Time": )" +
         std::to_string(reInstantiate) + R"(,
      "playerPositions": ["@Starts/S0"], "fpsPlayer": "@Player", "mainFpsPlayer": "@Player"}]}
  ]})";
}

// Set-up and lookups shared by the tests of this mode. The lookups search the scene on each call,
// so a returned list is a snapshot, and a pointer out of it is usable only until the engine
// removes that zombie.
class FreeZombieModeTest : public ModesTest {
 protected:
  // The base set-up has to come first: it resets the class-wide values, so an index written before
  // it would be lost. A test that wants another mode overwrites the 5 before it calls Start.
  void SetUp() override {
    ModesTest::SetUp();
    engine.GetContent().AddTemplate("Zombie", kZombie);
    Constants::modeSelection_Index = 5;
  }
  void Start(int points, float reInstantiate = 2.0f) {
    Play(ZombieScene(points, reInstantiate));
    ASSERT_NE(Handler(), nullptr) << LogText();
  }
  ZombieModeHandler* Handler() const { return ZombieModeHandler::instance.Get(); }
  ZombieSpawnPointDetector* Detector() const { return ZombieSpawnPointDetector::instance.Get(); }
  // Living and dead alike: a killed zombie stays in this list until its destruction begins,
  // because that is when Named drops it. Living filters out the corpses.
  std::vector<ZombieController*> Zombies() const {
    std::vector<ZombieController*> out;
    for (GameObject* z : Named("Zombie")) out.push_back(z->GetComponent<ZombieController>());
    return out;
  }
  std::vector<ZombieController*> Living() const {
    std::vector<ZombieController*> out;
    for (ZombieController* z : Zombies())
      if (!z->once) out.push_back(z);
    return out;
  }
  FPSPlayer* Player() const { return At("Player")->GetComponent<FPSPlayer>(); }
  bool NearAPoint(const Vec3& at, float within) const {
    for (auto& point : Detector()->zombiesSpawnPointList)
      if (glm::distance(at, point->Position()) <= within) return true;
    return false;
  }
  // Past the detector's opening and the first spawns.
  void UntilSpawned() { Run(ZombieSpawnPointDetector::kCollectDelay + 2.5); }
};

TEST_F(FreeZombieModeTest, TheHandlerPutsThePlayerOnAStartPoint) {
  Start(3);
  EXPECT_EQ(At("Player")->Position(), Vec3(0, 0, 0));
  EXPECT_NEAR(At("Player")->EulerAngles().y, 90.0f, 1e-3f);
}

// The cases sit on both sides of the two limits: 2 points are one short of the three needed, 3
// just reach it, 6 fill the list and 9 overflow it. However many points are known, three zombies
// is the ceiling.
TEST_F(FreeZombieModeTest, ZombiesSpawnOnlyOnceEnoughPointsAreFound) {
  struct Case {
    int points;
    size_t found;
    size_t zombies;
  };
  // More than six points: the list closes at six, in the order they came in.
  for (const Case& c : {Case{0, 0, 0}, Case{2, 2, 0}, Case{3, 3, 3}, Case{6, 6, 3}, Case{9, 6, 3}}) {
    SCOPED_TRACE(std::to_string(c.points) + " points");
    Start(c.points);
    Run(1.0);
    EXPECT_TRUE(Detector()->zombiesSpawnPointList.empty()) << "the sphere opens after 2 s";
    // Where each zombie stands in the frame it appears, before it starts walking.
    std::vector<Vec3> appeared;
    std::vector<ZombieController*> seen;
    // 250 frames are 5 s; with the second already run, that covers the 2 s opening and the 2 s
    // spawn wait. Looking after every frame matters, since a zombie first seen later would have
    // walked off its point and missed the 1e-4 tolerance below.
    for (int i = 0; i < 250; ++i) {
      Frames(1);
      for (ZombieController* z : Zombies())
        if (std::find(seen.begin(), seen.end(), z) == seen.end()) {
          seen.push_back(z);
          appeared.push_back(z->Object().Position());
        }
    }
    ASSERT_EQ(Detector()->zombiesSpawnPointList.size(), c.found);
    for (size_t i = 0; i < c.found; ++i)
      EXPECT_EQ(Detector()->zombiesSpawnPointList[i]->Name(), "Point" + std::to_string(i));
    // Tells a full list from a merely sufficient one: with 3 points zombies spawn although the
    // detector has not closed.
    EXPECT_EQ(Detector()->once, c.points >= 6) << "closed on the sixth";
    EXPECT_EQ(Zombies().size(), c.zombies);
    EXPECT_EQ(Handler()->zombiesSpawned, static_cast<int>(c.zombies));
    EXPECT_EQ(appeared.size(), c.zombies);
    for (const Vec3& at : appeared) EXPECT_TRUE(NearAPoint(at, 1e-4f));
  }
}

TEST_F(FreeZombieModeTest, TheLoopKeepsTryingUntilAThirdPointComesIn) {
  Start(2);
  UntilSpawned();
  ASSERT_TRUE(Zombies().empty());
  GameObject* late = engine.CreateObject("Late", At("Points"));
  late->SetTag("ZombieSpawnPoint");
  late->SetPosition({-10, 0, 10});
  late->AddComponent<BoxCollider>()->SetTrigger(true);
  // One frame can find the point and three can decide a spawn each. The counter rises with the
  // decision, so it reads 3 while no zombie exists yet.
  Frames(4);  // one spawn decided per frame
  EXPECT_EQ(Detector()->zombiesSpawnPointList.size(), 3u);
  EXPECT_EQ(Handler()->zombiesSpawned, 3);
  // Together with the 0.08 s above this is 1.88 s, short of the 2 s wait. The 0.4 s that follows
  // makes it 2.28 s, past the last of the staggered decisions.
  Run(1.8);
  EXPECT_TRUE(Zombies().empty()) << "each waits reInstantiate_Time";
  Run(0.4);
  EXPECT_EQ(Zombies().size(), 3u);
}

TEST_F(FreeZombieModeTest, NothingIsCollectedOutsideTheFreeZombieMode) {
  // Replaces the 5 from SetUp before the scene runs. Four points would be enough for spawning in
  // mode 5, so the empty list comes from the mode and not from a lack of points.
  Constants::modeSelection_Index = 6;
  Start(4);
  UntilSpawned();
  EXPECT_TRUE(Detector()->zombiesSpawnPointList.empty());
  EXPECT_FALSE(Detector()->Enabled());
  EXPECT_FALSE(Detector()->sphereCollider->Enabled());
  EXPECT_TRUE(Zombies().empty());
}

TEST_F(FreeZombieModeTest, TwoBodyHitsKillAndOneReplacementFollows) {
  Start(3);
  UntilSpawned();
  ASSERT_EQ(Zombies().size(), 3u);
  // These pointers are taken while the zombie lives and used after its death. The body lasts until
  // the corpse is removed; the coin lasts longer, because death detaches it from the zombie.
  ZombieController* zombie = Zombies().front();
  GameObject* body = zombie->Object().FindChild("Body");
  GameObject* coin = zombie->Object().FindChild("ZombieCoin");

  ASSERT_TRUE(ShotDamage(*body, MissionRules::kBodyHitDamage));
  EXPECT_FLOAT_EQ(zombie->health, 150.0f);
  EXPECT_FALSE(zombie->once) << "500 health survives one hit";
  EXPECT_EQ(Handler()->killCount, 0);

  ShotDamage(*body, MissionRules::kBodyHitDamage);
  EXPECT_TRUE(zombie->once);
  EXPECT_EQ(Handler()->killCount, 1);
  // Dying gives a place back, 3 down to 2, and the free place is what makes the handler decide on
  // a replacement in the next frame.
  EXPECT_EQ(Handler()->zombiesSpawned, 2);
  EXPECT_EQ(zombie->m_Animator->TriggerCount("Dead"), 1);
  EXPECT_FALSE(zombie->m_Agent->Enabled());
  EXPECT_FALSE(zombie->GetComponent<Collider>()->Enabled());
  EXPECT_FALSE(zombie->GetComponent<MinimapMarker>()->shown);
  EXPECT_FALSE(zombie->GetComponent<Rigidbody>()->isKinematic) << "the body falls";
  EXPECT_TRUE(coin->ActiveSelf());
  EXPECT_EQ(coin->Parent(), nullptr) << "the coin stays where the zombie fell";
  EXPECT_EQ(At("HUD/Kills")->GetComponent<Text>()->text, "1");

  // Further hits on the corpse count nothing and spawn nothing.
  ShotDamage(*body, MissionRules::kBodyHitDamage);
  EXPECT_EQ(Handler()->killCount, 1);
  Frames(1);
  EXPECT_EQ(Handler()->zombiesSpawned, 3) << "the replacement is decided at once";
  // With the frame above this is 1.92 s after the death, under the 2 s wait; the next 0.2 s
  // crosses it.
  Run(1.9);
  EXPECT_EQ(Living().size(), 2u);
  Run(0.2);
  EXPECT_EQ(Living().size(), 3u) << "reInstantiate_Time after the death";
  EXPECT_EQ(Handler()->killCount, 1);
  ASSERT_TRUE(Handler()->clone);
  // One unit of slack because the replacement may already be walking: at speed 4, the 0.12 s since
  // the wait ended is at most 0.48 units.
  EXPECT_TRUE(NearAPoint(Handler()->clone->Position(), 1.0f));
  Run(2.0);
  EXPECT_EQ(Zombies().size(), 3u) << "the dead one is removed destroyTime after its death";
  EXPECT_TRUE(coin->ActiveSelf()) << "its coin stays";
}

// Only health above 0 keeps a zombie up: a hit that leaves exactly 0 kills it.
TEST_F(FreeZombieModeTest, HealthLandingExactlyOnZeroKills) {
  Start(3);
  UntilSpawned();
  ASSERT_GE(Zombies().size(), 2u);
  ZombieController* exact = Zombies()[0];
  ZombieController* above = Zombies()[1];
  // Health is written directly so that one hit leaves the first zombie at 0 and the second at 1,
  // the values on either side of the decision.
  exact->health = MissionRules::kBodyHitDamage;
  above->health = MissionRules::kBodyHitDamage + 1.0f;
  ShotDamage(*exact->Object().FindChild("Body"), MissionRules::kBodyHitDamage);
  ShotDamage(*above->Object().FindChild("Body"), MissionRules::kBodyHitDamage);
  EXPECT_EQ(exact->health, 0.0f);
  EXPECT_TRUE(exact->once);
  EXPECT_FLOAT_EQ(above->health, 1.0f);
  EXPECT_FALSE(above->once);
  EXPECT_EQ(Handler()->killCount, 1);
}

// A head shot takes two calls: the first stops the zombie by disabling its controller and agent,
// the second deals the damage. The kill has to count although the controller is already disabled,
// and a single head hit is enough against full health.
TEST_F(FreeZombieModeTest, AHeadShotStopsTheZombieAndKillsIt) {
  Start(3);
  UntilSpawned();
  ZombieController* zombie = Zombies().front();
  GameObject* head = zombie->Object().FindChild("Head");
  head->GetComponentInParent<ShotTarget>()->StopAfterHeadShot(*head);
  EXPECT_FALSE(zombie->Enabled());
  EXPECT_FALSE(zombie->m_Agent->Enabled());
  ShotDamage(*head, MissionRules::kHeadShotDamage);
  EXPECT_TRUE(zombie->once);
  EXPECT_EQ(Handler()->killCount, 1);
  GameObject stray(engine, "Stray");
  EXPECT_FALSE(ShotDamage(stray, 350.0f)) << "no zombie there";
}

TEST_F(FreeZombieModeTest, ZombiesChaseThePlayerAndTheirAttackHurtsHim) {
  Start(3);
  UntilSpawned();
  ZombieController* zombie = Zombies().front();
  EXPECT_EQ(zombie->target.Get(), At("Player"));
  EXPECT_FLOAT_EQ(zombie->m_Agent->speed, 4.0f);
  const float before = glm::distance(zombie->Object().Position(), At("Player")->Position());
  Frames(5);
  EXPECT_TRUE(zombie->m_Animator->GetBool("Walk"));
  EXPECT_FALSE(zombie->isAttacking);
  EXPECT_LT(glm::distance(zombie->Object().Position(), At("Player")->Position()), before);

  // Close enough: it stops and strikes once per attack cycle, halfway through.
  Run(5.0);
  EXPECT_TRUE(zombie->isAttacking);
  EXPECT_TRUE(zombie->m_Agent->isStopped);
  EXPECT_TRUE(zombie->m_Animator->GetBool("Attack"));
  EXPECT_FALSE(zombie->m_Animator->GetBool("Walk"));
  EXPECT_LT(glm::distance(zombie->Object().Position(), At("Player")->Position()), zombie->attackDistance);
  // The others would strike the player too, so they are switched off and the blows counted below
  // come from one attacker.
  for (ZombieController* other : Zombies())
    if (other != zombie) other->Object().SetActive(false);
  Frames(2);
  ASSERT_TRUE(zombie->m_Animator->IsInState("Attack"));
  const float hp = Player()->hitPoints;
  // The attack is a 1 s loop with its blow at 0.5, so a 2 s window holds two blows wherever in the
  // cycle it begins.
  Run(2.0);
  EXPECT_FLOAT_EQ(Player()->hitPoints, hp - 2 * zombie->damageToPlayer);

  // A dead zombie strikes no more.
  zombie->ApplyDamage(1000.0f);
  const float afterDeath = Player()->hitPoints;
  // The direct call tries the zombie's own check for being dead; the 2 s after it cover blows the
  // animator might still send.
  zombie->DamagePlayer();
  Run(2.0);
  EXPECT_FLOAT_EQ(Player()->hitPoints, afterDeath);
}

// The limit of 5 units is strict on both sides: nearer starts the attack, farther starts the walk,
// and exactly 5 changes nothing. That is why 5.0 appears twice, once for each earlier state.
TEST_F(FreeZombieModeTest, AtExactlyTheAttackDistanceTheZombieKeepsItsLastState) {
  Start(3);
  UntilSpawned();
  // With speed 0 no agent moves its zombie off the distance a case sets.
  for (ZombieController* other : Zombies()) other->m_Agent->speed = 0.0f;
  ZombieController* zombie = Zombies().front();
  const Vec3 player = At("Player")->Position();
  struct Case {
    float distance;
    bool wasAttacking;
    bool attacking;
  };
  for (const Case& c :
       {Case{5.0f, true, true}, Case{5.0f, false, false}, Case{4.5f, false, true}, Case{5.5f, true, false}}) {
    SCOPED_TRACE(std::to_string(c.distance) + (c.wasAttacking ? " after attacking" : " after walking"));
    zombie->isAttacking = c.wasAttacking;
    zombie->m_Animator->SetBool("Attack", c.wasAttacking);
    zombie->m_Animator->SetBool("Walk", !c.wasAttacking);
    zombie->Object().SetPosition(player + Vec3(c.distance, 0, 0));
    // Compared without tolerance, because a rounding error would push the 5.0 cases to one side of
    // the limit and they would no longer try the tie.
    ASSERT_EQ(glm::distance(zombie->Object().Position(), player), c.distance);
    Frames(1);
    EXPECT_EQ(zombie->isAttacking, c.attacking);
    EXPECT_EQ(zombie->m_Animator->GetBool("Attack"), c.attacking);
    EXPECT_EQ(zombie->m_Animator->GetBool("Walk"), !c.attacking);
  }
}

}  // namespace
}  // namespace hedgerow::test
