/*
 * Drives position tweens through an engine and checks where objects stand, whether handles are
 * active and how often completion callbacks run. A test starts a move with MoveTo, then advances
 * game time with engine.Step; the position is read between steps, so the expected values follow
 * from elapsed time over duration along a straight, even motion. Completion is counted in locals
 * captured by reference, which works because the callbacks run inside MoveTo, Step or Complete
 * while the test body is still alive. Step sizes are picked so that the sums land on or past the
 * duration at a known frame.
 */
#include <cmath>

#include "MotionFixture.h"
#include "platform/motion/Tweens.h"

namespace hedgerow::test {

class TweensTest : public MotionTest {
 protected:
  Tweens& tweens() { return engine.System<Tweens>(); }
};

// At half speed eight steps of 0.1 s make exactly the 0.4 s of the tween. The loop covers the
// first seven, ending at t = 0.35 / 0.4 = 0.875 and x = 1 + 10.3 * 0.875 = 10.0125, and the eighth
// step is taken on its own below.
TEST_F(TweensTest, EndsExactlyOnTargetOnceTheDurationHasPassedInGameTime) {
  GameObject* gun = engine.CreateObject("Gun");
  gun->SetPosition({1, 0, 0});
  const Vec3 target(11.3f, 2.0f, -7.1f);
  int completed = 0;
  TweenHandle h = tweens().MoveTo(gun, target, 0.4, {.onComplete = [&] { ++completed; }});
  engine.SetTimeScale(0.5);  // 0.1 s of real time is 0.05 s of game time
  for (int frame = 1; frame < 8; ++frame) {
    engine.Step(0.1);
    float t = frame * 0.05f / 0.4f;
    EXPECT_NEAR(gun->Position().x, 1 + 10.3f * t, 1e-4f) << "frame " << frame;
    EXPECT_NE(gun->Position(), target) << "not there before its time, frame " << frame;
    EXPECT_TRUE(h.IsActive());
  }
  EXPECT_EQ(completed, 0);
  engine.Step(0.1);
  // Compared exactly, not within a tolerance: the end has to be the target itself, since adding a
  // float difference back to the start may miss it by a rounding error.
  EXPECT_EQ(gun->Position(), target);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
  // One more step after the end shows that the finished tween neither moves the object nor calls
  // back again.
  engine.Step(0.1);
  EXPECT_EQ(gun->Position(), target);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, StandsStillAtTimeScaleZeroUnlessItIgnoresTheTimeScale) {
  GameObject* scaled = engine.CreateObject("Scaled");
  GameObject* real = engine.CreateObject("Real");
  tweens().MoveTo(scaled, {4, 0, 0}, 1.0);
  tweens().MoveTo(real, {4, 0, 0}, 1.0, {.ignoreTimeScale = true});
  engine.SetTimeScale(0);
  // Ten frames of 0.05 s are half of the one second duration, so the tween on real time is at x =
  // 2 while the scaled one has gained no time at all.
  engine.StepFrames(10, 0.05);
  EXPECT_EQ(scaled->Position(), Vec3(0));
  EXPECT_NEAR(real->Position().x, 2.0f, 1e-4f);
  engine.StepFrames(10, 0.05);
  EXPECT_EQ(real->Position(), Vec3(4, 0, 0));
  // A tween held at time scale zero stays registered. It has used none of its second, so a single
  // full step at scale 1 takes it from start to end.
  EXPECT_TRUE(tweens().IsTweening(*scaled));
  engine.SetTimeScale(1);
  engine.Step(1.0);
  EXPECT_EQ(scaled->Position(), Vec3(4, 0, 0));
}

TEST_F(TweensTest, SnapsEveryValueToWholeUnits) {
  GameObject* gun = engine.CreateObject("Gun");
  tweens().MoveTo(gun, {10, -5, 2.6f}, 1.0, {.snap = true});
  // Nine steps of 0.11 s reach 0.99 of the way, where the raw point is about (9.9, -4.95, 2.574)
  // and rounds to (10, -5, 3). The tenth step overshoots the duration, and the end is rounded as
  // well: 2.6 becomes 3.
  for (int i = 0; i < 9; ++i) {
    engine.Step(0.11);
    Vec3 p = gun->Position();
    EXPECT_EQ(p, glm::round(p)) << "frame " << i;
  }
  EXPECT_EQ(gun->Position(), Vec3(10, -5, 3)) << "0.99 of the way, rounded";
  engine.Step(0.11);
  EXPECT_EQ(gun->Position(), Vec3(10, -5, 3)) << "an off-grid target ends on its nearest whole point";
}

TEST_F(TweensTest, MovesTheLocalPositionWhenAsked) {
  GameObject* camera = engine.CreateObject("Camera");
  camera->SetPosition({100, 0, 0});
  GameObject* point = engine.CreateObject("Point", camera);
  point->SetLocalPosition({0, 0, 4});
  tweens().MoveTo(point, {0, 0, 0}, 2.0, {.local = true});
  // Moved after the tween has begun. A tween that worked in world space would pull the point back
  // towards the old place of the camera, whereas the local z simply goes from 4 through 2 to 0.
  camera->SetPosition({200, 0, 0});  // the parent moving does not disturb a local tween
  engine.Step(1.0);
  EXPECT_EQ(point->LocalPosition(), Vec3(0, 0, 2));
  engine.Step(1.0);
  EXPECT_EQ(point->LocalPosition(), Vec3(0));
  EXPECT_EQ(point->Position(), Vec3(200, 0, 0));
}

TEST_F(TweensTest, ANewTweenReplacesTheRunningOneWithoutCompletingIt) {
  GameObject* gun = engine.CreateObject("Gun");
  int firstDone = 0, secondDone = 0;
  TweenHandle first = tweens().MoveTo(gun, {10, 0, 0}, 1.0, {.onComplete = [&] { ++firstDone; }});
  // Half way, the gun is at (5, 0, 0), and that becomes the start of the second tween. Half of the
  // second one then gives (5, 0, 5); had the first still been running, x would have moved on.
  engine.Step(0.5);
  TweenHandle second = tweens().MoveTo(gun, {5, 0, 10}, 1.0, {.onComplete = [&] { ++secondDone; }});
  // The replacement takes effect inside MoveTo, before any further step, so an object has one
  // running move at a time and the count stays at one.
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(tweens().ActiveCount(), 1u);
  engine.Step(0.5);
  EXPECT_EQ(gun->Position(), Vec3(5, 0, 5)) << "the new tween starts where the old one left off";
  engine.Step(0.5);
  EXPECT_EQ(gun->Position(), Vec3(5, 0, 10));
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
}

TEST_F(TweensTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B");
  int aDone = 0, bDone = 0;
  TweenHandle ha = tweens().MoveTo(a, {8, 0, 0}, 1.0, {.onComplete = [&] { ++aDone; }});
  TweenHandle hb = tweens().MoveTo(b, {8, 0, 0}, 1.0, {.onComplete = [&] { ++bDone; }});
  // A quarter of the second puts both objects at x = 2. Kill leaves that position and skips the
  // callback, while Complete writes the end position and calls back at once, without waiting for a
  // step.
  engine.Step(0.25);
  ha.Kill();
  hb.Complete();
  EXPECT_EQ(a->Position(), Vec3(2, 0, 0));
  EXPECT_EQ(b->Position(), Vec3(8, 0, 0));
  EXPECT_EQ(bDone, 1);
  engine.Step(1.0);
  // The handle outlives its tween, so using it again has to be a no-op.
  hb.Complete();
  EXPECT_EQ(a->Position(), Vec3(2, 0, 0));
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1) << "a finished tween completes only once";
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweensTest, ZeroDurationPlacesAtOnce) {
  GameObject* gun = engine.CreateObject("Gun");
  int done = 0;
  TweenHandle h = tweens().MoveTo(gun, {3.4f, 0, 0}, 0.0, {.snap = true, .onComplete = [&] { ++done; }});
  // No step has been taken: placing, rounding 3.4 to 3 and calling back all happen before MoveTo
  // returns. A callback on a zero duration therefore runs before the caller has its handle.
  EXPECT_EQ(gun->Position(), Vec3(3, 0, 0));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweensTest, AnObjectDestroyedMidTweenEndsItQuietly) {
  GameObject* gun = engine.CreateObject("Gun");
  GameObject* other = engine.CreateObject("Other");
  int done = 0;
  TweenHandle h = tweens().MoveTo(gun, {8, 0, 0}, 1.0, {.onComplete = [&] { ++done; }});
  tweens().MoveTo(other, {8, 0, 0}, 1.0);
  engine.Step(0.25);
  engine.Destroy(gun);
  // The step after Destroy gives the engine a chance to drop the object and the tween system to
  // notice it, after which the handle reads as inactive.
  engine.Step(0.25);
  EXPECT_FALSE(h.IsActive());
  h.Complete();  // harmless on a dead object
  engine.StepFrames(4, 0.25);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(other->Position(), Vec3(8, 0, 0)) << "the other tweens go on";
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweensTest, ACompletionCallbackMayStartTheNextTween) {
  GameObject* gun = engine.CreateObject("Gun");
  std::vector<Vec3> seen;
  // The callback runs while the tween system is finishing the first move, so starting another one
  // for the same object at that point must be possible. The first ends on the second step of 0.25
  // s and the next has the remaining two for its own 0.5 s. The recorded positions also show that
  // the object is already on its target when the callback runs.
  tweens().MoveTo(gun, {4, 0, 0}, 0.5, {.onComplete = [&] {
                    seen.push_back(gun->Position());
                    tweens().MoveTo(gun, {4, 0, 4}, 0.5, {.onComplete = [&] { seen.push_back(gun->Position()); }});
                  }});
  engine.StepFrames(4, 0.25);
  EXPECT_EQ(seen, (std::vector<Vec3>{{4, 0, 0}, {4, 0, 4}}));
}

}  // namespace hedgerow::test
