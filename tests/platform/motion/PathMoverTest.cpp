/*
 * Checks that a PathMover carries its object along a WaypointPath at a steady speed and reports
 * arrivals in order. Tests build a route, add a mover whose listeners write to the fixture's
 * `reached` and `ends`, and step the engine by times whose distances are easy to work out. The
 * first Step starts the move, so settings such as startPoint are made before it. A Recorder
 * component receives the calls bound to waypoints, which lets the tests compare bindings with
 * listeners. The cases run from frame length, pausing and stopping to loop types, curves, path
 * changes and a scene file.
 */
#include <string>
#include <vector>

#include "MotionFixture.h"
#include "platform/motion/PathMover.h"
#include "platform/motion/WaypointPath.h"

namespace hedgerow::test {
namespace {

// Receives the mover's waypoint bindings.
class Recorder : public Component {
 public:
  // Static because the scene loader also creates Recorders, and the test could not hand those a
  // list of its own. It must point at a live vector before a bound call comes in.
  static std::vector<std::string>* calls;
  void Reached(int waypoint) { calls->push_back("reached " + std::to_string(waypoint)); }
  void Attack() { calls->push_back("attack"); }
  // Bindings find these operations by string, so the names here have to match the ones used in the
  // events and in the scene text.
  static void Reflect(TypeBuilder<Recorder>& b) { b.Op("Reached", &Recorder::Reached).Op("Attack", &Recorder::Attack); }
};
std::vector<std::string>* Recorder::calls = nullptr;

}  // namespace

class PathMoverTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    // Needed before a scene can name the type or a binding can look it up.
    engine.Types().Register<Recorder>("Recorder");
    Recorder::calls = &calls;
  }
  // The vector is a member of the fixture and ends with the test, so the static pointer must not
  // keep its address.
  void TearDown() override { Recorder::calls = nullptr; }

  // The waypoints are the path object's children in the order given, numbered from 0. An open
  // route ends at its last waypoint, while a closed one has a further leg back to the first.
  WaypointPath* MakePath(std::initializer_list<Vec3> points, bool curved = false, bool closed = false) {
    GameObject* o = MakeParentOf("Path", points);
    auto* p = o->AddComponent<WaypointPath>();
    p->curved = curved;
    p->closed = closed;
    return p;
  }
  // A mover on `path` that notes every arrival and pass end; it starts on the first Step.
  PathMover* MakeMover(WaypointPath* path, float speed) {
    GameObject* soldier = engine.CreateObject("Soldier");
    auto* m = soldier->AddComponent<PathMover>();
    m->path = path;
    m->speed = speed;
    // Added before the first Step, so the arrival at the start waypoint is recorded too.
    m->AddWaypointListener([this](int w) { reached.push_back(w); });
    m->AddEndListener([this] { ++ends; });
    return m;
  }
  // A square walk of 10 units a side.
  WaypointPath* Square() { return MakePath({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}); }

  std::vector<std::string> calls;
  std::vector<int> reached;
  int ends = 0;
};

TEST_F(PathMoverTest, WalksTheWaypointsInOrderAtItsSpeed) {
  PathMover* m = MakeMover(Square(), 5);
  GameObject& soldier = m->Object();
  engine.Step(0);
  EXPECT_TRUE(m->IsMoving());
  EXPECT_EQ(reached, std::vector<int>{0}) << "the start waypoint counts as reached";
  engine.Step(1.0);
  EXPECT_EQ(soldier.Position(), Vec3(0, 0, 5));
  EXPECT_NEAR(soldier.Forward().z, 1.0f, 1e-5f) << "faces along the leg";
  engine.Step(1.0);
  EXPECT_EQ(m->CurrentWaypoint(), 1);
  engine.Step(1.0);
  EXPECT_EQ(soldier.Position(), Vec3(5, 0, 10));
  EXPECT_NEAR(soldier.Forward().x, 1.0f, 1e-5f);
  // Five seconds for the last 15 units, which take three, so the mover must stop at the end by
  // itself and report the end once.
  engine.StepFrames(10, 0.5);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(m->IsMoving());
  EXPECT_EQ(soldier.Position(), Vec3(10, 0, 0));
}

// The route is 30 units long and takes 6 s at speed 5, so every step size gets past its end within
// the 8 s loop. With a step of 100 the move starts, passes all four waypoints and ends in one
// frame, and the calls must still come one by one and in order.
TEST_F(PathMoverTest, FiresEveryWaypointOnceWhateverTheFrameLength) {
  for (double step : {0.01, 0.3, 1.0, 2.0, 3.7, 100.0}) {
    SCOPED_TRACE(step);
    reached.clear();
    calls.clear();
    ends = 0;
    WaypointPath* path = Square();
    PathMover* m = MakeMover(path, 5);
    GameObject* listener = engine.CreateObject("Listener");
    listener->AddComponent<Recorder>();
    for (int w = 0; w < 4; ++w) m->events.push_back({w, {Binding{listener, "Recorder", "Reached", Arg::Int(w)}}});
    // A second entry for waypoint 2, which must run as well and after the earlier one, hence
    // "reached 2" before "attack".
    m->events.push_back({2, {Binding{listener, "Recorder", "Attack", {}}}});
    for (double t = 0; t < 8.0; t += step) engine.Step(step);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(calls, (std::vector<std::string>{"reached 0", "reached 1", "reached 2", "attack", "reached 3"}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(m->Object().Position(), Vec3(10, 0, 0));
    engine.Destroy(&m->Object());
    engine.Destroy(&path->Object());
    engine.Destroy(listener);
    // Lets the destroyed objects go before the next round builds new ones in the same engine.
    engine.Step(0);
  }
}

TEST_F(PathMoverTest, PausesUntilResumedOrForAGivenTime) {
  PathMover* m = MakeMover(Square(), 5);
  GameObject& soldier = m->Object();
  engine.Step(0);
  engine.Step(1.0);
  // Without a time the pause has no end, so five seconds pass without a move. Resume goes on from
  // the same point of the leg and does not restart it.
  m->Pause();
  engine.StepFrames(5, 1.0);
  EXPECT_TRUE(m->IsPaused());
  EXPECT_EQ(soldier.Position(), Vec3(0, 0, 5));
  m->Resume();
  engine.Step(0.5);
  EXPECT_EQ(soldier.Position(), Vec3(0, 0, 7.5f));

  m->Pause(2.0f);
  engine.Step(1.5);
  EXPECT_TRUE(m->IsPaused());
  EXPECT_EQ(soldier.Position(), Vec3(0, 0, 7.5f));
  engine.Step(1.0);  // half a second of pause left, then half a second of walking
  EXPECT_FALSE(m->IsPaused());
  EXPECT_EQ(soldier.Position(), Vec3(0, 0, 10));
}

// Pause and Resume must change the mover's state even while its object is inactive and gets no
// frames; neither call may be lost or undone when the object becomes active again.
TEST_F(PathMoverTest, AHeldMoverResumedWhileItsObjectIsInactiveWalksOnceActiveAgain) {
  PathMover* m = MakeMover(Square(), 5);
  GameObject& soldier = m->Object();
  engine.Step(0);
  engine.Step(1.0);
  m->Pause();
  soldier.SetActive(false);
  m->Resume();
  soldier.SetActive(true);
  engine.Step(1.0);
  EXPECT_EQ(soldier.Position(), Vec3(0, 0, 10));
  // And held while inactive, it stays held once active again, until resumed.
  soldier.SetActive(false);
  m->Pause();
  soldier.SetActive(true);
  engine.Step(1.0);
  EXPECT_EQ(soldier.Position(), Vec3(0, 0, 10));
  m->Resume();
  engine.Step(1.0);
  EXPECT_EQ(soldier.Position(), Vec3(5, 0, 10));
}

TEST_F(PathMoverTest, AWaypointEventThatPausesHoldsTheMoverThereEvenInALongFrame) {
  PathMover* m = MakeMover(Square(), 5);
  // Runs in the middle of a frame, at the moment of arrival, so the mover has to look at the pause
  // again after each waypoint before it spends the rest of the frame's time.
  m->AddWaypointListener([m](int w) {
    if (w == 1) m->Pause(2.0f);
  });
  engine.Step(0);
  engine.Step(3.0);  // would reach 1.2 legs along without the pause
  EXPECT_EQ(reached, (std::vector<int>{0, 1}));
  EXPECT_EQ(m->Object().Position(), Vec3(0, 0, 10));
  // The pause counts from the next frame: the second left over from the long frame is not taken
  // off it. Otherwise the mover would set off during these 1.9 s.
  engine.Step(1.9);
  EXPECT_EQ(m->Object().Position(), Vec3(0, 0, 10));
  engine.Step(0.1);
  // Takes effect on the leg under way, so one second now covers the full 10 units to waypoint 2.
  m->ChangeSpeed(10);
  engine.Step(1.0);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(m->Object().Position(), Vec3(10, 0, 10));
}

TEST_F(PathMoverTest, StopEndsTheMoveAndTheNextStartBeginsAfresh) {
  PathMover* m = MakeMover(Square(), 5);
  m->startPoint = 1;
  engine.Step(0);
  engine.Step(1.0);
  EXPECT_EQ(m->Object().Position(), Vec3(5, 0, 10));
  // Forgets the place on the route but leaves the object where it is. CurrentWaypoint goes back to
  // -1, and there is no move left for Pause to act on.
  m->Stop();
  EXPECT_FALSE(m->IsMoving());
  EXPECT_EQ(m->CurrentWaypoint(), -1);
  engine.Step(1.0);
  EXPECT_EQ(m->Object().Position(), Vec3(5, 0, 10)) << "stays where it stopped";
  m->Pause();
  EXPECT_FALSE(m->IsPaused()) << "nothing to pause";
  // Snaps back to startPoint at once, so the object jumps from x 5 to waypoint 1, and that arrival
  // is reported a second time.
  m->StartMove();
  EXPECT_EQ(m->Object().Position(), Vec3(0, 0, 10));
  engine.Step(0);
  EXPECT_EQ(reached, (std::vector<int>{1, 1}));
}

// Two movers share one path, so the position along the route must belong to the mover. `snapped`
// jumps to waypoint 2 at the start, while `walker` has 20 units to cover first and has no current
// waypoint until it gets there.
TEST_F(PathMoverTest, MoveToPathWalksToTheStartWaypointFirst) {
  WaypointPath* path = Square();
  PathMover* snapped = MakeMover(path, 5);
  snapped->startPoint = 2;
  PathMover* walker = MakeMover(path, 5);
  walker->startPoint = 2;
  walker->moveToPath = true;
  walker->Object().SetPosition({10, 0, 30});
  engine.Step(0);
  EXPECT_EQ(snapped->Object().Position(), Vec3(10, 0, 10));
  EXPECT_EQ(walker->Object().Position(), Vec3(10, 0, 30));
  EXPECT_EQ(walker->CurrentWaypoint(), -1);
  engine.Step(2.0);
  EXPECT_EQ(walker->Object().Position(), Vec3(10, 0, 20));
  EXPECT_NEAR(walker->Object().Forward().z, -1.0f, 1e-5f) << "faces the way it walks";
  engine.Step(2.0);  // 10 units to the start waypoint, then 0 along the route
  EXPECT_EQ(walker->CurrentWaypoint(), 2);
  // Waypoint 3 is the next one after the start, so one second takes it from z 10 to z 5.
  engine.Step(1.0);
  EXPECT_EQ(walker->Object().Position(), Vec3(10, 0, 5));
}

TEST_F(PathMoverTest, EndOfRouteFollowsTheLoopType) {
  struct Case {
    const char* name;
    PathLoop loop;
    bool closed;
    bool reverse;
    int startPoint;
    std::vector<int> reached;
    int ends;
  };
  // Three waypoints 10 apart on a line, walked at 10 units a second for 5.5 s.
  const Case cases[] = {
      {"none", PathLoop::None, false, false, 0, {0, 1, 2}, 1},
      {"none backwards", PathLoop::None, false, true, 2, {2, 1, 0}, 1},
      {"loop jumps back", PathLoop::Loop, false, false, 0, {0, 1, 2, 0, 1, 2, 0, 1}, 2},
      {"loop backwards", PathLoop::Loop, false, true, 1, {1, 0, 2, 1, 0, 2, 1, 0, 2}, 3},
      {"loop round a closed route", PathLoop::Loop, true, false, 0, {0, 1, 2, 0, 1}, 1},
      {"ping-pong", PathLoop::PingPong, false, false, 0, {0, 1, 2, 1, 0, 1}, 2},
      {"ping-pong from the middle", PathLoop::PingPong, false, false, 1, {1, 2, 1, 0, 1, 2}, 3},
      {"closed backwards", PathLoop::None, true, true, 0, {0, 2, 1, 0}, 1},
  };
  // In 5.5 s a mover covers 55 units, ending half a leg past a waypoint, so no arrival falls on
  // the last moment. A jump back takes no time but reports the waypoint it lands on. The closing
  // leg is 20 long and is walked, so the closed loop is back at 0 after 4 s. A ping-pong turn
  // reports its waypoint once. Each pass that finishes counts as one end, including the first one
  // when it starts in the middle.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reached.clear();
    ends = 0;
    WaypointPath* path = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false, c.closed);
    PathMover* m = MakeMover(path, 10);
    m->loopType = c.loop;
    m->reverse = c.reverse;
    m->startPoint = c.startPoint;
    engine.Step(0);
    engine.StepFrames(22, 0.25);
    EXPECT_EQ(reached, c.reached);
    EXPECT_EQ(ends, c.ends);
    engine.Destroy(&m->Object());
    engine.Destroy(&path->Object());
    // Clears out this case's mover and path before the next case starts.
    engine.Step(0);
  }
}

TEST_F(PathMoverTest, KeepsItsSpeedOnACurvedRouteAndPassesThroughEveryWaypoint) {
  WaypointPath* path = MakePath({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}}, true);
  PathMover* m = MakeMover(path, 4);
  std::vector<Vec3> atArrival;
  // Takes the position at the moment of the call, not at the end of the frame, so the mover must
  // stand exactly on the waypoint when it notifies.
  m->AddWaypointListener([&](int) { atArrival.push_back(m->Object().Position()); });
  engine.Step(0);
  Vec3 last = m->Object().Position();
  float travelled = 0;
  while (m->IsMoving()) {
    engine.Step(0.05);
    float chord = glm::length(m->Object().Position() - last);
    // At speed 4 a frame of 0.05 s covers 0.2 units of curve. The straight chord between two
    // frames is slightly shorter, hence the tolerance, and the last frame is left out because the
    // route may end partway through it.
    if (m->IsMoving()) {
      EXPECT_NEAR(chord, 0.2f, 0.004f) << "at " << engine.GetTime().gameTime;
    }
    travelled += chord;
    last = m->Object().Position();
  }
  EXPECT_EQ(atArrival, (std::vector<Vec3>{{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}}));
  EXPECT_NEAR(travelled, path->Length(), 0.05f);
  EXPECT_GT(path->Length(), 10 + std::sqrt(200.0f) + 10) << "a curve is longer than its chords";
  // The end is noticed only when a frame runs, so the time may be off by up to one frame.
  EXPECT_NEAR(engine.GetTime().gameTime, path->Length() / 4, 0.05 + 1e-6);
}

TEST_F(PathMoverTest, SetPathRestartsAMovingMoverOnTheNewRoute) {
  WaypointPath* first = Square();
  PathMover* m = MakeMover(first, 5);
  engine.Step(0);
  engine.Step(1.0);
  GameObject* other = MakeParentOf("Other", {{50, 0, 0}, {50, 0, 10}});
  auto* second = other->AddComponent<WaypointPath>();
  // Restarts without a call to StartMove: the object jumps to the first waypoint of the new route,
  // and 0 is reported again.
  m->SetPath(second);
  EXPECT_EQ(m->Object().Position(), Vec3(50, 0, 0));
  engine.Step(1.0);
  EXPECT_EQ(m->Object().Position(), Vec3(50, 0, 5));
  EXPECT_EQ(reached, (std::vector<int>{0, 0}));
}

TEST_F(PathMoverTest, LosingItsPathEndsTheMove) {
  WaypointPath* path = Square();
  PathMover* m = MakeMover(path, 5);
  engine.Step(0);
  engine.Step(1.0);
  // The destroyed path goes only when a Step runs, so the result is checked after two, without
  // fixing which of them ends the move. The mover must log the loss and stop, not read a path that
  // is gone.
  engine.Destroy(&path->Object());
  engine.Step(0.5);
  engine.Step(0.5);
  EXPECT_FALSE(m->IsMoving());
  EXPECT_TRUE(engine.GetLog().Contains("lost its path"));
}

TEST_F(PathMoverTest, SceneFileSetsUpThePathTheMoverAndItsEvents) {
  engine.GetContent().AddScene("Patrol", R"({"objects": [
    {"name": "HUD", "components": [{"type": "Recorder"}]},
    {"name": "Path1", "components": [{"type": "WaypointPath", "curved": false}], "children": [
      {"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [0, 0, 10]},
      {"name": "W2", "position": [10, 0, 10]}]},
    {"name": "Soldier", "position": [0, 0, -6], "components": [{"type": "PathMover",
      "path": "@Path1:WaypointPath", "speed": 2, "loopType": 2, "moveToPath": true, "startPoint": 1,
      "events": [{"waypoint": 2, "calls": [{"target": "@HUD", "component": "Recorder", "operation": "Attack"},
                                            {"target": "@Soldier", "component": "PathMover", "operation": "Pause",
                                             "argument": 2}]},
                 {"waypoint": 0, "calls": [{"target": "@HUD", "component": "Recorder", "operation": "Reached",
                                            "argument": 0}]}]}]}
  ]})");
  ASSERT_TRUE(engine.LoadScene("Patrol"));
  engine.Step(0);
  PathMover* m = engine.FindByPath("Soldier")->GetComponent<PathMover>();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->events.size(), 2u);
  EXPECT_EQ(m->loopType, PathLoop::PingPong);
  // At 2 units a second: 8 s to W1, W2 at 13 s (attack, then a 2 s pause), W1 at 20 s, W0 at 25 s.
  engine.StepFrames(54, 0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"attack"}));
  EXPECT_TRUE(m->IsPaused());
  EXPECT_EQ(m->Object().Position(), Vec3(10, 0, 10));
  // Brings the time to 26 s, one second after the arrival at W0, where the direction changes from
  // -1 back to 1. Passing W1 leaves no entry, since no event is bound to it.
  engine.StepFrames(50, 0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"attack", "reached 0"}));
  EXPECT_EQ(m->Direction(), 1) << "turned round at the first waypoint";
}

}  // namespace hedgerow::test
