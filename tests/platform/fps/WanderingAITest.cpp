/*
 * Checks how a wanderer moves, dies and reports its death. The first test samples a free roamer
 * frame by frame, the second lets a path carry the wanderer until it is declared dead, and the
 * third kills one with a rifle shot and no recording rules in place.
 */
#include "FpsFixture.h"
#include "platform/motion/PathMover.h"
#include "platform/motion/WaypointPath.h"

namespace hedgerow::test {

using Strings = std::vector<std::string>;

TEST_F(FpsTest, WandererRoamsWithinItsRadiusAndRests) {
  GameObject* o = engine.CreateObject("Walker");
  o->SetPosition({10, 0, 10});
  auto* wanderer = o->AddComponent<WanderingAI>();
  wanderer->walkSpeed = 3.0f;
  wanderer->wanderRadius = 5.0f;
  wanderer->restTime = 0.5f;
  Frames(1);
  std::vector<Vec3> destinations{wanderer->destination};
  float farthest = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    Frames(1);
    farthest = std::max(farthest, glm::length(o->Position() - Vec3(10, 0, 10)));
    // Stored only on a change, so the list's size counts the choices made over 1000 frames, or 20
    // seconds.
    if (wanderer->destination != destinations.back()) destinations.push_back(wanderer->destination);
  }
  EXPECT_GE(destinations.size(), 3u) << "it keeps choosing new places";
  EXPECT_LE(farthest, 5.0f + 1e-3f);
  EXPECT_GT(farthest, 0.5f);
  EXPECT_TRUE(rules->Only("WanderingDead").empty());
}

TEST_F(FpsTest, DeadWandererStopsItsPathOnceAndTellsTheRules) {
  GameObject* route = engine.CreateObject("Route");
  auto* path = route->AddComponent<WaypointPath>();
  for (int i = 0; i < 3; ++i) {
    GameObject* p = engine.CreateObject("P" + std::to_string(i), route);
    p->SetPosition({0, 0, 10.0f * i});
  }
  GameObject* o = engine.CreateObject("Civilian");
  o->SetTag("civilian");
  auto* mover = o->AddComponent<PathMover>();
  mover->path = path;
  mover->speed = 2.0f;
  auto* wanderer = o->AddComponent<WanderingAI>();
  // Half a second at speed 2 covers about one unit, above the 0.5 checked below.
  Frames(25);
  ASSERT_TRUE(mover->IsMoving());
  const Vec3 at = o->Position();
  EXPECT_GT(at.z, 0.5f) << "the path walks the wanderer";

  wanderer->Dead();
  // The second call must add nothing: one WanderingDead entry is expected.
  wanderer->Dead();
  Frames(25);
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_EQ(o->Position(), at);
  EXPECT_EQ(rules->Only("WanderingDead"), (Strings{"WanderingDead(Civilian)"}));
}

TEST_F(FpsTest, ShotWandererWithoutHealthDiesByTheDefaultRules) {
  FpsSystem().SetRules(nullptr);
  MakePlayer();
  MakeRifle();
  GameObject* o = engine.CreateObject("Civilian");
  o->SetPosition({0, 1.7f, 8});
  o->AddComponent<BoxCollider>();
  auto* wanderer = o->AddComponent<WanderingAI>();
  // Radius zero keeps the target in the line of fire.
  wanderer->wanderRadius = 0.0f;
  Shoot();
  EXPECT_TRUE(wanderer->dead);
}

}  // namespace hedgerow::test
