/*
 * Checks how a NavAgent walks over the rectangles that NavArea components mark as walkable. Each
 * test lays down areas, places an agent, runs a Step of zero length to start them, then sets a
 * destination and steps the engine by known times. Distances are chosen so that speed times time
 * gives exact positions. The cases cover arrival, stopping distance, refused destinations, holding
 * in place, turning and loading from a scene.
 */
#include <cmath>

#include "MotionFixture.h"
#include "platform/motion/NavAgent.h"
#include "platform/motion/NavArea.h"

namespace hedgerow::test {

class NavAgentTest : public MotionTest {
 protected:
  // The position is the middle of the rectangle, and size holds its full extents along X and Z: a
  // size of {20, 20} at the origin reaches from -10 to 10.
  NavArea* MakeArea(const Vec3& centre, const Vec2& size) {
    GameObject* o = engine.CreateObject("Ground");
    o->SetPosition(centre);
    auto* a = o->AddComponent<NavArea>();
    a->size = size;
    return a;
  }
  NavAgent* MakeAgent(const Vec3& at, float speed) {
    GameObject* o = engine.CreateObject("Zombie");
    o->SetPosition(at);
    auto* a = o->AddComponent<NavAgent>();
    a->speed = speed;
    // Zero means no limit on turning here: the agent faces its way within the first frame. Tests
    // about turning set their own value.
    a->angularSpeed = 0;
    return a;
  }
};

TEST_F(NavAgentTest, WalksStraightToTheDestinationAndStops) {
  MakeArea({0, 0, 0}, {20, 20});
  NavAgent* agent = MakeAgent({-3, 1.5f, -4}, 2);
  engine.Step(0);
  ASSERT_TRUE(agent->IsOnNavArea());
  // From (-3, -4) to (3, 4) is 6 along X and 8 along Z, so 10 in all, with the direction (0.6,
  // 0.8). Height does not count, although the agent stands 1.5 above the destination.
  ASSERT_TRUE(agent->SetDestination({3, 0, 4}));
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 10.0f);
  engine.Step(1.0);
  Vec3 p = agent->Object().Position();
  EXPECT_NEAR(p.x, -3 + 1.2f, 1e-5f);
  EXPECT_NEAR(p.z, -4 + 1.6f, 1e-5f);
  EXPECT_FLOAT_EQ(p.y, 1.5f) << "keeps its height";
  EXPECT_NEAR(glm::length(agent->Velocity()), 2.0f, 1e-4f);
  EXPECT_NEAR(agent->Object().Forward().x, 0.6f, 1e-4f);
  EXPECT_NEAR(agent->Object().Forward().z, 0.8f, 1e-4f);
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 8.0f);
  // Ten seconds for the 8 units left, which take four. The surplus shows that the agent lands on
  // the point without overshooting, and that it keeps its path after arriving.
  engine.StepFrames(20, 0.5);
  EXPECT_EQ(agent->Object().Position(), Vec3(3, 1.5f, 4));
  EXPECT_EQ(agent->Velocity(), Vec3(0));
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0.0f);
  EXPECT_TRUE(agent->HasPath());
}

TEST_F(NavAgentTest, HaltsAtTheStoppingDistanceAndFollowsAMovingDestination) {
  MakeArea({0, 0, 0}, {40, 40});
  NavAgent* agent = MakeAgent({0, 0, 0}, 4);
  agent->stoppingDistance = 2;
  engine.Step(0);
  ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
  // Covers 8 of the 10 units in two seconds and then stands still for the other three, 2 units
  // short.
  engine.StepFrames(10, 0.5);
  EXPECT_EQ(agent->Object().Position(), Vec3(0, 0, 8));
  EXPECT_FLOAT_EQ(agent->RemainingDistance(), 2.0f);
  // No restart is needed: the new point leaves 13 units to go from z 8, more than the stopping
  // distance, so the next half second walks 2 units.
  ASSERT_TRUE(agent->SetDestination({0, 0, 15}));
  engine.Step(0.5);
  EXPECT_EQ(agent->Object().Position(), Vec3(0, 0, 10));
}

// The first area spans -5 to 5 on both axes and the second spans 15 to 25 along X and -2 to 2
// along Z. Edges count as inside. A point on the second area is accepted although a gap separates
// it from the agent's own.
TEST_F(NavAgentTest, RefusesDestinationsOffEveryArea) {
  NavArea* east = MakeArea({0, 0, 0}, {10, 10});
  MakeArea({20, 0, 0}, {10, 4});
  NavAgent* agent = MakeAgent({0, 0, 0}, 2);
  engine.Step(0);
  ASSERT_TRUE(agent->SetDestination({4, 0, 4}));
  struct Case {
    Vec3 point;
    bool accepted;
  };
  const Case cases[] = {
      {{5, 0, 5}, true},      // on the first area's corner
      {{5.1f, 0, 0}, false},  // in the gap
      {{22, 9, 2}, true},     // on the second area; height does not matter
      {{22, 0, 2.5f}, false}, {{0, 0, -30}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(agent->SetDestination(c.point), c.accepted) << c.point.x << "," << c.point.z;
    if (c.accepted) {
      EXPECT_EQ(agent->Destination(), c.point);
    }
  }
  EXPECT_EQ(agent->Destination(), Vec3(22, 9, 2)) << "a refused destination keeps the last good one";

  east->Object().SetActive(false);
  EXPECT_FALSE(agent->IsOnNavArea()) << "an inactive area is not walkable";
  // The point itself lies on the second area, which is still active; the refusal comes from where
  // the agent stands.
  EXPECT_FALSE(agent->SetDestination({20, 0, 0})) << "an agent off every area cannot set out";
  east->Object().SetActive(true);
  EXPECT_TRUE(agent->IsOnNavArea());
  engine.Destroy(&east->Object());
  engine.Step(0);
  EXPECT_FALSE(agent->IsOnNavArea());
}

TEST_F(NavAgentTest, IsStoppedAndTimeScaleZeroHoldItInPlace) {
  MakeArea({0, 0, 0}, {40, 40});
  NavAgent* agent = MakeAgent({0, 0, 0}, 2);
  engine.Step(0);
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  // Holds the agent but keeps its path, so clearing the flag is enough to walk on: half a second
  // at speed 2 gives x 1.
  agent->isStopped = true;
  engine.StepFrames(4, 0.5);
  EXPECT_EQ(agent->Object().Position(), Vec3(0));
  EXPECT_EQ(agent->Velocity(), Vec3(0));
  EXPECT_TRUE(agent->HasPath());
  agent->isStopped = false;
  engine.Step(0.5);
  EXPECT_EQ(agent->Object().Position(), Vec3(1, 0, 0));
  engine.SetTimeScale(0);
  engine.StepFrames(4, 0.5);
  EXPECT_EQ(agent->Object().Position(), Vec3(1, 0, 0));
  engine.SetTimeScale(1);
  // Unlike isStopped, this drops the destination, so the agent stays put even with time running
  // again.
  agent->ResetPath();
  engine.Step(0.5);
  EXPECT_EQ(agent->Object().Position(), Vec3(1, 0, 0));
  EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavAgentTest, TurnsNoFasterThanItsAngularSpeed) {
  MakeArea({0, 0, 0}, {40, 40});
  NavAgent* agent = MakeAgent({0, 0, 0}, 1);
  // Degrees per second, so the half turn to face -Z takes two seconds.
  agent->angularSpeed = 90;
  engine.Step(0);
  ASSERT_TRUE(agent->SetDestination({0, 0, -10}));  // straight behind it
  engine.Step(1.0);
  Vec3 f = agent->Object().Forward();
  // Both ways round are equally long, so the test accepts either side.
  EXPECT_NEAR(std::abs(f.x), 1.0f, 1e-4f) << "a quarter turn in one second";
  EXPECT_NEAR(f.z, 0.0f, 1e-4f);
  engine.Step(1.0);
  EXPECT_NEAR(agent->Object().Forward().z, -1.0f, 1e-4f);
  EXPECT_EQ(agent->Object().Position(), Vec3(0, 0, -2)) << "walks while it turns";
}

TEST_F(NavAgentTest, ComesFromASceneFile) {
  engine.GetContent().AddScene("Yard", R"({"objects": [
    {"name": "Ground", "position": [0, 0, 0], "components": [{"type": "NavArea", "size": [30, 30]}]},
    {"name": "Zombie", "position": [-10, 0, 0], "components": [{"type": "NavAgent", "speed": 5,
      "stoppingDistance": 1, "angularSpeed": 0}]}
  ]})");
  ASSERT_TRUE(engine.LoadScene("Yard"));
  engine.Step(0);
  NavAgent* agent = engine.FindByPath("Zombie")->GetComponent<NavAgent>();
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  // The stopping distance of 1 leaves 19 units to walk, which takes 3.8 s at speed 5, so five
  // seconds are enough to reach x 9.
  engine.StepFrames(5, 1.0);
  EXPECT_EQ(agent->Object().Position(), Vec3(9, 0, 0));
}

}  // namespace hedgerow::test
