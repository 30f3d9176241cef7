/*
 * Follows a civilian in free mode from walking, through its death, to its removal and replacement.
 * Damage comes from shots at its body part, from a ridden bike or from a direct ApplyDamage call.
 * The death then shows in the civilian's components, in the handler's kill count and in the sound
 * journal. Later the handler puts a new civilian from the template on the dead one's route. The
 * mode index must be set and the template registered before a scene is played, which SetUp and
 * Start do in that order.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ModesFixture.h"
#include "audio/AudioManager.h"
#include "mission/MissionRules.h"
#include "mission/SceneUIManager.h"
#include "modes/FreeModeCivilians.h"
#include "modes/FreeModeHandler.h"
#include "platform/animation/Animator.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/BikeController.h"

namespace hedgerow::test {
namespace {

// A walking civilian: its own trigger volume, a body part the shots hit, its coin as child 1.
std::string CivilianJson(bool withMover, const std::string& extra = "") {
  // The path, startPoint, reverse and moveToPath are given here but not in the template below.
  // Finding them on a replacement therefore shows that they were handed on from the dead
  // civilian's mover.
  std::string mover = withMover ? R"({"type": "PathMover", "path": "@Route:WaypointPath", "speed": 1, "startPoint": 1,
      "reverse": true, "moveToPath": true},)"
                                : "";
  return R"({"name": "Civilian", "layer": 26, "position": [5, 0, 20)" + extra + R"(],
    "components": [)" +
         mover + R"(
      {"type": "FreeModeCivilians", "health": 500, "myAniamtor": "@Civilian:Animator"},
      {"type": "Animator", "states": [{"name": "Walk"}, {"name": "Dead"}]},
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "MinimapMarker"}],
    "children": [{"name": "Body", "tag": "FreeCivilians", "layer": 26},
                 {"name": "CivilianCoin", "active": false}]})";
}

// The same civilian as a template, for replacements.
const char* kCivilianTemplate = R"({"name": "Civilian", "layer": 26, "components": [
  {"type": "PathMover", "speed": 1},
  {"type": "FreeModeCivilians", "health": 500},
  {"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}],
 "children": [{"name": "Body"}, {"name": "CivilianCoin", "active": false}]})";

std::string CivilianScene(bool withMover) {
  // The two start points differ in both position and rotation, so a test can tell which one was
  // drawn and whether the player took its facing too. reInstantiate_Time is 3, the second part of
  // the 7 s checked below.
  return R"({"objects": [
    {"name": "Audio", "components": [{"type": "AudioSource"},
      {"type": "AudioManager", "soldierDieSound": "die", "coinPickUpSound": "coin"}]},
    {"name": "Player", "tag": "Player", "components": [{"type": "FPSPlayer"}]},
    {"name": "Starts", "children": [{"name": "S0", "position": [-30, 0, 0], "rotation": [0, 45, 0]},
                                    {"name": "S1", "position": [30, 0, 0], "rotation": [0, -45, 0]}]},
    {"name": "HUD", "components": [{"type": "SceneUIManager", "killCounterText": "@HUD/Kills:Text",
      "fpsPlayer": "@Player:FPSPlayer", "fPSPlayer": "@Player:FPSPlayer"}],
     "children": [{"name": "Kills", "components": [{"type": "Text"}]}]},
    {"name": "Route", "components": [{"type": "WaypointPath", "curved": false}],
     "children": [{"name": "A", "position": [0, 0, 20]}, {"name": "B", "position": [0, 0, 40]},
                  {"name": "C", "position": [0, 0, 60]}]},
    )" + CivilianJson(withMover) +
         R"(,
    {"name": "Mode", "components": [{"type": "FreeModeHandler", "civilians": ["template:Civilian"],
      "reInstantiate_Time": 3, "playerPositions": ["@Starts/S0", "@Starts/S1"],
      "fpsPlayer": "@Player", "mainFpsPlayer": "@Player"}]}
  ]})";
}

class FreeCivilianModeTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
    engine.GetContent().AddTemplate("Civilian", kCivilianTemplate);
    // Set before any scene is played, since Start does not touch it.
    Constants::modeSelection_Index = 6;
  }
  // Has to return void, as gtest's ASSERT macros need that.
  void Start(bool withMover = true) {
    Play(CivilianScene(withMover));
    ASSERT_NE(Handler(), nullptr) << LogText();
  }
  FreeModeHandler* Handler() const { return FreeModeHandler::instance.Get(); }
  // Replacements bear the same name, so the list covers the first civilian and later ones alike.
  // Its pointers go stale once a civilian is removed.
  std::vector<FreeModeCivilians*> Civilians() const {
    std::vector<FreeModeCivilians*> out;
    for (GameObject* c : Named("Civilian")) out.push_back(c->GetComponent<FreeModeCivilians>());
    return out;
  }
  FreeModeCivilians* First() const { return At("Civilian")->GetComponent<FreeModeCivilians>(); }
  // The player's bike, ridden at full throttle into the civilian from behind.
  void RunOver(FreeModeCivilians& civilian) {
    GameObject* bike = engine.CreateObject("Bike");
    // A unit vector from the civilian towards B, used both for the bike's place and its facing.
    // For a civilian at (5, 0, 20) it is about (-0.24, 0, 0.97), which puts the bike near (5.97,
    // 0, 16.12), 4 units behind.
    const Vec3 ahead = glm::normalize(At("Route/B")->Position() - civilian.Object().Position());
    bike->SetPosition(civilian.Object().Position() - ahead * 4.0f);
    bike->SetRotation(LookRotation(ahead));
    bike->AddComponent<Rigidbody>();
    bike->AddComponent<BoxCollider>()->SetSize({0.8f, 1.2f, 2.0f});
    bike->AddComponent<BikeController>()->throttle = 1.0f;
    // The tag is not set in this function. If the bike lacks it, the helper ends here instead of
    // letting the loop run out with no hint of the cause.
    ASSERT_TRUE(bike->CompareTag("Bike"));
    // Ends as soon as the civilian is dead, so the caller reads the state right after the contact;
    // 150 frames is the limit if the bike misses.
    for (int i = 0; i < 150 && !civilian.once; ++i) Frames(1);
  }
};

TEST_F(FreeCivilianModeTest, ThePlayerStartsOnOneOfTheStartPoints) {
  // Holds true for S0 and false for S1, so a size of 2 at the end means both were drawn.
  std::set<bool> starts;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine.GetRandom().Seed(seed);
    Start();
    const Vec3 at = At("Player")->Position();
    const bool first = at == Vec3(-30, 0, 0);
    EXPECT_TRUE(first || at == Vec3(30, 0, 0));
    const Quat expected = At(first ? "Starts/S0" : "Starts/S1")->Rotation();
    EXPECT_NEAR(std::abs(glm::dot(At("Player")->Rotation(), expected)), 1.0f, 1e-5f);
    starts.insert(first);
    EXPECT_EQ(Handler()->killCount, 0);
  }
  EXPECT_EQ(starts.size(), 2u) << "the start point is drawn";
}

TEST_F(FreeCivilianModeTest, ACivilianDiesOnTheSecondBodyHitOrOneBikeContact) {
  struct Case {
    const char* how;
    int bodyHits;
    bool bike;
    bool dead;
  };
  // The health of 500 has to outlast one kBodyHitDamage but not two. Changing either number
  // changes what the first two cases mean.
  for (const Case& c :
       {Case{"one hit", 1, false, false}, Case{"two hits", 2, false, true}, Case{"the bike", 0, true, true}}) {
    SCOPED_TRACE(c.how);
    Sound().ClearJournal();
    Start();
    Frames(5);
    FreeModeCivilians* civilian = First();
    // Fetched while the coin is still a child; after the death it has no parent, and this path
    // would no longer lead to it.
    GameObject* coin = At("Civilian/CivilianCoin");
    PathMover* mover = civilian->GetComponent<PathMover>();
    // If the mover were not running before the hits, finding it stopped afterwards would prove
    // nothing.
    ASSERT_TRUE(mover->IsMoving());
    for (int i = 0; i < c.bodyHits; ++i)
      EXPECT_TRUE(ShotDamage(*civilian->Object().FindChild("Body"), MissionRules::kBodyHitDamage));
    if (c.bike) RunOver(*civilian);
    EXPECT_EQ(civilian->once, c.dead);
    EXPECT_EQ(Handler()->killCount, c.dead ? 1 : 0);
    EXPECT_EQ(Sound().PlayCount("die"), c.dead ? 1 : 0);
    EXPECT_EQ(mover->IsMoving(), !c.dead);
    EXPECT_EQ(civilian->GetComponent<Collider>()->Enabled(), !c.dead);
    EXPECT_EQ(civilian->GetComponent<MinimapMarker>()->shown, !c.dead);
    EXPECT_EQ(civilian->myAniamtor->TriggerCount("Dead"), c.dead ? 1 : 0);
    EXPECT_EQ(civilian->GetComponent<Rigidbody>()->isKinematic, !c.dead);
    EXPECT_EQ(coin->ActiveSelf(), c.dead);
    // Without a parent the coin is not destroyed along with the civilian, so it can still be
    // collected afterwards.
    EXPECT_EQ(coin->Parent() == nullptr, c.dead);
  }
}

TEST_F(FreeCivilianModeTest, DamageToTheDeadOnlyLowersItsHealth) {
  Start();
  FreeModeCivilians* civilian = First();
  civilian->ApplyDamage(1000.0f);
  ASSERT_TRUE(civilian->once);
  civilian->ApplyDamage(350.0f);
  // 500 - 1000 - 350 = -850: health is not held at 0 and goes on falling after death.
  EXPECT_FLOAT_EQ(civilian->health, -850.0f);
  EXPECT_EQ(Handler()->killCount, 1);
  EXPECT_EQ(Sound().PlayCount("die"), 1);
  EXPECT_EQ(civilian->myAniamtor->TriggerCount("Dead"), 1);
  // Long enough to pass the replacement at about 7 s, so a second one started by the later damage
  // would be counted too.
  Run(8.0);
  EXPECT_EQ(Civilians().size(), 1u) << "one replacement only";
}

TEST_F(FreeCivilianModeTest, RemovedAfterDestroyTimeAndReplacedOnTheSamePathAfterReInstantiateTime) {
  Start();
  Frames(10);
  FreeModeCivilians* civilian = First();
  // Copied now, because the civilian no longer exists when its replacement is compared with this
  // position.
  const Vec3 startedAt = civilian->startingPosition;
  EXPECT_EQ(startedAt, Vec3(5, 0, 20));
  const double killed = engine.GetTime().gameTime;
  civilian->ApplyDamage(1000.0f);
  EXPECT_EQ(At("HUD/Kills")->GetComponent<Text>()->text, "0") << "the HUD's start value until the removal";

  double removedAt = -1, replacedAt = -1;
  for (int i = 0; i < 500 && replacedAt < 0; ++i) {
    Frames(1);
    auto now = Civilians();
    // The two checks need an empty and a filled list, so they cannot both succeed in one frame,
    // and the replacement is looked for only after the removal was seen.
    if (removedAt < 0 && now.empty()) removedAt = engine.GetTime().gameTime;
    if (removedAt >= 0 && !now.empty()) replacedAt = engine.GetTime().gameTime;
  }
  EXPECT_NEAR(removedAt - killed, 4.0, 0.021);
  // 4 s until the removal plus the 3 s of reInstantiate_Time. The allowance is about twice that of
  // the removal, as there are two waits that can each end a little late.
  EXPECT_NEAR(replacedAt - killed, 7.0, 0.041);
  EXPECT_EQ(At("HUD/Kills")->GetComponent<Text>()->text, "1");

  auto now = Civilians();
  ASSERT_EQ(now.size(), 1u);
  GameObject& fresh = now.front()->Object();
  EXPECT_EQ(Handler()->clone.Get(), &fresh);
  // The old civilian had walked for 10 frames before it died, so this tells its starting position
  // from the place of its death.
  EXPECT_EQ(fresh.Position(), startedAt);
  EXPECT_EQ(fresh.Rotation(), QuatIdentity());
  PathMover* mover = fresh.GetComponent<PathMover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(Handler()->pathMover.Get(), mover);
  EXPECT_EQ(mover->path.Get(), At("Route")->GetComponent<WaypointPath>());
  EXPECT_EQ(mover->startPoint, 1);
  EXPECT_TRUE(mover->reverse);
  EXPECT_TRUE(mover->moveToPath);
  Frames(2);
  EXPECT_TRUE(mover->IsMoving()) << "it walks the dead one's route";
}

TEST_F(FreeCivilianModeTest, ACivilianWithoutAPathMoverIsNotReplaced) {
  Start(false);
  First()->ApplyDamage(1000.0f);
  // Well past the 7 s a replacement would take. The kill counter still reaches 1, so counting does
  // not depend on the mover.
  Run(10.0);
  EXPECT_TRUE(Civilians().empty());
  EXPECT_EQ(At("HUD/Kills")->GetComponent<Text>()->text, "1");
}

TEST_F(FreeCivilianModeTest, AHeadShotStopsTheCiviliansPathAndKills) {
  Start();
  Frames(5);
  GameObject* body = At("Civilian/Body");
  // Retagging the one body part lets it serve as the head without another object in the scene.
  body->SetTag("HeadCivilian");
  ASSERT_TRUE(ShotDamage(*body, MissionRules::kHeadShotDamage));
  EXPECT_TRUE(First()->once);
  // A bare object with no parent and no added component has nothing to take the damage, so
  // ShotDamage must report false.
  GameObject stray(engine, "Stray");
  EXPECT_FALSE(ShotDamage(stray, 350.0f));
}

}  // namespace
}  // namespace hedgerow::test
