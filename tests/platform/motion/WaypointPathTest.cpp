/*
 * Checks the geometry of a waypoint route and that its answers follow the scene. MakeParentOf
 * builds a parent with one child for each given point, and a WaypointPath on the parent takes
 * those children as its route unless its own list is filled. Distances are measured along a leg
 * with PointOnLeg or from the start of the route with PointAt. Several tests change the hierarchy
 * between two questions without telling the path, so a length or position it remembered from
 * before would show up as a wrong answer.
 */
#include <cmath>

#include "MotionFixture.h"
#include "platform/motion/WaypointPath.h"

namespace hedgerow::test {

class WaypointPathTest : public MotionTest {};

// The first leg is a 3-4-5 triangle and the second is 6 long, 11 in total. A distance of 2.5 is
// therefore the middle of leg 0, and 8 along the route is 3 into leg 1, at z = 7. Closing the
// route adds a leg from (3, 0, 10) back to the origin, sqrt(9 + 100) long.
TEST_F(WaypointPathTest, StraightLegsMeasureTheirChords) {
  GameObject* o = MakeParentOf("Path", {{0, 0, 0}, {3, 0, 4}, {3, 0, 10}});
  auto* p = o->AddComponent<WaypointPath>();
  p->curved = false;
  EXPECT_EQ(p->WaypointCount(), 3);
  EXPECT_EQ(p->LegCount(), 2);
  EXPECT_FLOAT_EQ(p->Length(), 11.0f);
  EXPECT_LT(glm::distance(p->PointOnLeg(0, 2.5f), Vec3(1.5f, 0, 2)), 1e-5f);
  EXPECT_LT(glm::distance(p->PointAt(8.0f), Vec3(3, 0, 7)), 1e-5f);
  EXPECT_EQ(p->PointAt(50.0f), Vec3(3, 0, 10)) << "clamped to the end";
  p->closed = true;
  EXPECT_EQ(p->LegCount(), 3);
  EXPECT_NEAR(p->Length(), 11.0f + std::sqrt(109.0f), 1e-4f);
}

TEST_F(WaypointPathTest, CurvePassesThroughEveryWaypoint) {
  GameObject* o = MakeParentOf("Path", {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}});
  auto* p = o->AddComponent<WaypointPath>();
  float along = 0.0f;
  for (int k = 0; k < p->LegCount(); ++k) {
    // Leg ends are compared exactly, so neighbouring legs meet without a gap. The length may not
    // fall below the straight chord, apart from a small allowance for float error.
    EXPECT_EQ(p->PointOnLeg(k, 0.0f), p->WaypointPosition(k));
    EXPECT_EQ(p->PointOnLeg(k, p->LegLength(k)), p->WaypointPosition(k + 1));
    EXPECT_GE(p->LegLength(k), glm::length(p->WaypointPosition(k + 1) - p->WaypointPosition(k)) - 1e-4f);
    along += p->LegLength(k);
  }
  EXPECT_FLOAT_EQ(p->Length(), along);
  // The middle of the bend bulges away from the chord.
  Vec3 mid = p->PointOnLeg(1, p->LegLength(1) / 2);
  // (5, 0, 15) is the midpoint of the chord from (0, 0, 10) to (10, 0, 20).
  EXPECT_GT(glm::length(mid - Vec3(5, 0, 15)), 0.3f);
  // Evenly spaced waypoints on a line make a straight curve.
  GameObject* line = MakeParentOf("Line", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  auto* lp = line->AddComponent<WaypointPath>();
  EXPECT_NEAR(lp->Length(), 10.0f, 1e-3f);
  EXPECT_NEAR(lp->DirectionOnLeg(1, 2.0f).z, 1.0f, 1e-4f);
}

TEST_F(WaypointPathTest, ReadsWaypointsLive) {
  GameObject* o = MakeParentOf("Path", {{0, 0, 0}, {0, 0, 10}});
  auto* p = o->AddComponent<WaypointPath>();
  EXPECT_FLOAT_EQ(p->Length(), 10.0f);
  // Child(1) was at z = 10, so the length has to double on the next question, with no call that
  // tells the path about the change.
  o->Child(1)->SetPosition({0, 0, 20});
  EXPECT_FLOAT_EQ(p->Length(), 20.0f);
  o->SetPosition({5, 0, 0});  // the whole route moves with its parent
  EXPECT_EQ(p->WaypointPosition(1), Vec3(5, 0, 20));
  // The local position puts the new child at (5, 0, 30) in the world, 10 beyond the previous end,
  // which makes 20 + 10 along a straight line.
  engine.CreateObject("W2", o)->SetLocalPosition({0, 0, 30});
  EXPECT_EQ(p->WaypointCount(), 3);
  EXPECT_NEAR(p->Length(), 30.0f, 1e-3f);
}

TEST_F(WaypointPathTest, FollowsEveryMoveAboveItsWaypoints) {
  // The route lies two levels under a root that other objects share.
  GameObject* truck = engine.CreateObject("Truck");
  GameObject* bed = engine.CreateObject("Bed", truck);
  GameObject* o = MakeParentOf("Path", {{0, 0, 0}, {0, 0, 10}});
  o->SetParent(bed, false);
  GameObject* crate = engine.CreateObject("Crate", bed);
  auto* p = o->AddComponent<WaypointPath>();
  p->curved = false;
  EXPECT_EQ(p->WaypointPosition(1), Vec3(0, 0, 10));
  // No question is asked between the two moves, so a change made while an earlier one is still
  // unread must not get lost.
  truck->SetPosition({1, 0, 0});
  truck->SetPosition({2, 0, 0});  // twice before anyone looks
  EXPECT_EQ(p->WaypointPosition(1), Vec3(2, 0, 10));
  crate->SetPosition({50, 0, 0});  // a neighbour's move changes nothing
  EXPECT_EQ(p->WaypointPosition(1), Vec3(2, 0, 10));
  bed->SetLocalPosition({0, 3, 0});
  EXPECT_EQ(p->WaypointPosition(0), Vec3(2, 3, 0));
  // The scale on the path's own object stretches its children's offsets: 10 along z becomes 20.
  o->SetLocalScale({1, 1, 2});
  EXPECT_FLOAT_EQ(p->LegLength(0), 20.0f);
  // A quarter turn about Y carries +Z onto +X. The far waypoint, 20 along z under the truck at x =
  // 2 and the bed at y = 3, lands on (22, 3, 0), and 5 along the leg is (7, 3, 0).
  truck->SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  EXPECT_LT(glm::distance(p->WaypointPosition(1), Vec3(22, 3, 0)), 1e-4f);
  EXPECT_LT(glm::distance(p->PointOnLeg(0, 5.0f), Vec3(7, 3, 0)), 1e-4f);
  // The bed keeps its turned orientation when it leaves the truck, which is why the far waypoint
  // is still along x after the bed is placed at the origin. From here on a move of the bed has to
  // reach the path through the new root.
  bed->SetParent(nullptr);  // the route's root is now the bed itself
  bed->SetPosition({0, 0, 0});
  EXPECT_LT(glm::distance(p->WaypointPosition(1), Vec3(20, 0, 0)), 1e-4f);
}

TEST_F(WaypointPathTest, PointsAlongABendKeepTheirPace) {
  // A leg whose samples lie unevenly: a sharp turn between long straight runs.
  GameObject* o = MakeParentOf("Path", {{0, 0, 0}, {0, 0, 40}, {1, 0, 40}, {1, 0, 0}});
  auto* p = o->AddComponent<WaypointPath>();
  for (int leg = 0; leg < p->LegCount(); ++leg) {
    const float length = p->LegLength(leg);
    const int steps = 400;
    Vec3 before = p->PointOnLeg(leg, 0.0f);
    float travelled = 0.0f;
    for (int i = 1; i <= steps; ++i) {
      Vec3 at = p->PointOnLeg(leg, length * static_cast<float>(i) / steps);
      // Straight distance between neighbouring points, to be held against an even share of the
      // leg. For a leg 40 long that share is 0.1, so a step may be at most 0.15, and the sum may
      // stray from the distance asked for by 0.8.
      const float step = glm::distance(before, at);
      // No step jumps or stands still (the sampling lets speed vary a little within a sample),
      // and the way walked keeps up with the distance asked for.
      ASSERT_LE(step, length / steps * 1.5f) << "leg " << leg << " step " << i;
      ASSERT_GT(step, 0.0f) << "leg " << leg << " step " << i;
      travelled += step;
      ASSERT_NEAR(travelled, length * static_cast<float>(i) / steps, length * 0.02f) << "leg " << leg << " step " << i;
      before = at;
    }
    EXPECT_NEAR(travelled, length, length * 0.02f) << "leg " << leg;
    EXPECT_EQ(before, p->WaypointPosition(leg + 1));
  }
}

TEST_F(WaypointPathTest, AnExplicitListWinsOverTheChildrenAndSkipsDestroyedEntries) {
  GameObject* o = MakeParentOf("Path", {{0, 0, 0}, {0, 0, 10}});
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B");
  GameObject* c = engine.CreateObject("C");
  a->SetPosition({0, 0, 0});
  b->SetPosition({0, 0, 4});
  c->SetPosition({0, 0, 7});
  auto* p = o->AddComponent<WaypointPath>();
  p->curved = false;
  // The children alone would give two waypoints and a length of 10, so 3 and 7 can come only from
  // the list.
  p->waypoints = {a, b, c};
  EXPECT_EQ(p->WaypointCount(), 3);
  EXPECT_FLOAT_EQ(p->Length(), 7.0f);
  engine.Destroy(b);
  // A step of no time lets the destruction take effect before the path is asked.
  engine.Step(0);
  EXPECT_EQ(p->WaypointCount(), 2);
  EXPECT_EQ(p->Waypoint(1), c);
  // The three points lie on one line, so the length stays 7 with or without the middle one; the
  // count and Waypoint(1) are what prove that the entry was skipped.
  EXPECT_FLOAT_EQ(p->Length(), 7.0f);
}

TEST_F(WaypointPathTest, SeesEveryChangeOfItsChildrenBetweenTwoQuestions) {
  GameObject* o = MakeParentOf("Path", {{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});
  auto* p = o->AddComponent<WaypointPath>();
  p->curved = false;
  EXPECT_FLOAT_EQ(p->Length(), 30.0f);
  EXPECT_FLOAT_EQ(p->Length(), 30.0f) << "asked again with nothing changed";
  // Reordering alone changes the route: 0 to 30 and back to 10 is 30 + 20 = 50.
  o->Child(2)->SetSiblingIndex(1);  // 0, 30, 10
  EXPECT_FLOAT_EQ(p->Length(), 50.0f);
  EXPECT_EQ(p->WaypointPosition(1), Vec3(0, 0, 30));
  // Child(1) is the waypoint at 30 after the reorder, so 0 and 10 remain. The next Child(1) is the
  // one at 10, and destroying it leaves a single point, a route without length.
  o->Child(1)->SetParent(nullptr);  // 0, 10
  EXPECT_EQ(p->WaypointCount(), 2);
  EXPECT_FLOAT_EQ(p->Length(), 10.0f);
  engine.Destroy(o->Child(1));
  engine.Step(0);
  EXPECT_EQ(p->WaypointCount(), 1);
  EXPECT_FLOAT_EQ(p->Length(), 0.0f);
  // A list set and emptied again gives the route back to the children.
  GameObject* far = engine.CreateObject("Far");
  far->SetPosition({0, 0, 100});
  p->waypoints = {o->Child(0), far};
  EXPECT_FLOAT_EQ(p->Length(), 100.0f);
  p->waypoints.clear();
  EXPECT_EQ(p->WaypointCount(), 1);
  EXPECT_EQ(p->WaypointPosition(0), Vec3(0, 0, 0));
  // With one waypoint left, index 5 is out of range and yields the zero vector.
  EXPECT_EQ(p->WaypointPosition(5), Vec3(0.0f)) << "a bad index";
}

}  // namespace hedgerow::test
