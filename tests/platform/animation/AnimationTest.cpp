/*
 * Checks how the Animation component moves its clips through time: what happens at the end of a
 * clip, how one clip takes over from another, and when events along a clip call operations on
 * other components. Clips are added in code or read from a template or scene text, and the tests
 * then step the engine by chosen times and read each clip's state. The operations called by events
 * belong to a small counting component, which must be registered by name before a template that
 * mentions it is instantiated.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/engine/Engine.h"

namespace hedgerow::test {

namespace {

// Counts the calls that animation events make to it.
class Blows : public Component {
 public:
  int count = 0;
  void Hit() { ++count; }
  // Restarts the clip from inside the event that the same clip is sending, so the component has to
  // cope with its state changing while it works through its events.
  void Replay() { GetComponent<Animation>()->Play("attack"); }
  static void Reflect(TypeBuilder<Blows>& b) { b.Op("Hit", &Blows::Hit).Op("Replay", &Blows::Replay); }
};

// Plays the parking clip from its first Frame, like a prop's script.
class ParkingStarter : public Component {
 public:
  // Holds what Play returned: a refused Play is tried again in the next frame, while an accepted
  // one is never repeated, which would restart the clip.
  bool started = false;
  void Frame() override {
    if (started) return;
    started = GetComponent<Animation>()->Play("Parking");
  }
};

}  // namespace

class AnimationTest : public ::testing::Test {
 protected:
  static EngineOptions NoContent() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  void SetUp() override {
    RegisterAnimationComponents(engine.Types());
    engine.Types().Register<Blows>("Blows");
  }
  Animation* Make(const std::string& name) { return engine.CreateObject(name)->AddComponent<Animation>(); }
  // A zombie whose attack clip calls Blows.Hit at `at` of its length.
  Animation* Zombie(WrapMode wrap, float at) {
    // The wrap name is written with WrapModeName, so it has to be a name the loader also accepts.
    // The event point is printed in plain decimals without an exponent, so even 1e30 becomes a
    // long but valid number.
    engine.GetContent().AddTemplate("Zombie", R"({"name": "Zombie", "components": [
      {"type": "Blows"},
      {"type": "Animation", "clip": "attack", "clips": [{"name": "attack", "length": 1.0, "wrap": ")" +
                                                  std::string(WrapModeName(wrap)) + R"("}],
       "events": [{"clip": "attack", "normalizedTime": )" +
                                                  std::to_string(at) + R"(,
                   "binding": {"target": "@", "component": "Blows", "operation": "Hit"}}]}]})");
    // A failed instantiation is reported and then returned as null, since a fatal assertion cannot
    // be used in a function that returns a value. Callers have to test the pointer before using
    // it.
    GameObject* z = engine.Instantiate("Zombie");
    EXPECT_NE(z, nullptr) << engine.GetLog().Lines().back().text;
    return z ? z->GetComponent<Animation>() : nullptr;
  }
  int Hits(Animation* a) { return a->GetComponent<Blows>()->count; }
  Engine engine{NoContent()};
};

TEST_F(AnimationTest, WrapModeDecidesWhatHappensAtTheEnd) {
  struct Case {
    WrapMode wrap;
    bool playingAfter;
    double timeAfter;
  };
  // Every clip is 2 s long and runs 1.5 + 1.0 = 2.5 s. Once stops and goes back to 0, Clamp stops
  // at 2, ClampForever stays at 2 but still counts as playing, and Loop carries the surplus over:
  // 2.5 - 2 = 0.5.
  const Case cases[] = {
      {WrapMode::Once, false, 0.0},
      {WrapMode::Clamp, false, 2.0},
      {WrapMode::ClampForever, true, 2.0},
      {WrapMode::Loop, true, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WrapModeName(c.wrap));
    Animation* a = Make(WrapModeName(c.wrap));
    a->AddClip("slide", 2.0f, c.wrap);
    ASSERT_TRUE(a->Play("slide"));
    engine.Step(1.5);
    EXPECT_TRUE(a->IsPlaying("slide"));
    EXPECT_NEAR(a->State("slide")->NormalizedTime(), 0.75, 1e-9);
    engine.Step(1.0);
    EXPECT_EQ(a->IsPlaying("slide"), c.playingAfter);
    EXPECT_NEAR(a->State("slide")->time, c.timeAfter, 1e-9);
  }
}

TEST_F(AnimationTest, PanelSlidesBackFromTheEndOfItsClip) {
  Animation* a = Make("Dialog");
  a->AddClip("DialogueAnim", 0.5f, WrapMode::Clamp);
  a->clip = "DialogueAnim";
  a->State("DialogueAnim")->speed = 1.0f;
  a->Play();
  engine.StepFrames(10, 0.1);
  EXPECT_NEAR(a->State("DialogueAnim")->time, 0.5, 1e-9);

  AnimationState* s = a->State("DialogueAnim");
  // Playing backwards needs the time moved to the end first; from 0 the clip would be finished at
  // once. Play keeps the time set here, so 0.2 s later it reads 0.5 - 0.2 = 0.3, and the next 0.4
  // s runs past the start and stops at 0.
  s->time = a->Length("DialogueAnim");
  s->speed = -1.0f;
  a->Play();
  engine.Step(0.2);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_NEAR(s->time, 0.3, 1e-9);
  engine.Step(0.4);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_DOUBLE_EQ(s->time, 0.0);
}

TEST_F(AnimationTest, CrossFadeHandsOverFromOneClipToTheOther) {
  Animation* a = Make("Weapon");
  a->AddClip("RifleSprinting", 1.0f, WrapMode::Loop);
  a->AddClip("CameraSwitch", 1.0f, WrapMode::Once);
  a->Play("RifleSprinting");
  engine.Step(0.1);
  AnimationState* target = a->State("CameraSwitch");
  target->SetNormalizedTime(0.5);
  ASSERT_TRUE(a->CrossFade("CameraSwitch", 0.2f));
  EXPECT_TRUE(a->IsPlaying("RifleSprinting"));
  EXPECT_TRUE(a->IsPlaying("CameraSwitch"));
  EXPECT_DOUBLE_EQ(target->NormalizedTime(), 0.5) << "a cross-fade starts where the clip's time was set";

  // Half of the 0.2 s fade, so both weights are 0.5. After the second half the new clip has moved
  // 0.2 s through its 1 s, from 0.5 to 0.7: it advances during the fade and not only after it.
  engine.Step(0.1);
  EXPECT_NEAR(a->State("RifleSprinting")->Weight(), 0.5f, 1e-6);
  EXPECT_NEAR(target->Weight(), 0.5f, 1e-6);
  engine.Step(0.1);
  EXPECT_FALSE(a->IsPlaying("RifleSprinting"));
  EXPECT_DOUBLE_EQ(a->State("RifleSprinting")->time, 0.0) << "a clip faded out is rewound";
  EXPECT_FLOAT_EQ(target->Weight(), 1.0f);
  EXPECT_NEAR(target->NormalizedTime(), 0.7, 1e-6);
}

TEST_F(AnimationTest, PlayStopsTheOthersAndRewindResetsTime) {
  Animation* a = Make("Soldier");
  a->AddClip("walk", 1.0f, WrapMode::Loop);
  a->AddClip("run", 0.5f, WrapMode::Loop);
  a->Play("walk");
  engine.Step(0.3);
  a->Play("run");
  EXPECT_FALSE(a->IsPlaying("walk"));
  EXPECT_DOUBLE_EQ(a->State("walk")->time, 0.0);
  engine.Step(0.2);
  // Only the time goes back to 0; the clip keeps playing, unlike the one that Play stopped above.
  a->Rewind("run");
  EXPECT_DOUBLE_EQ(a->State("run")->time, 0.0);
  EXPECT_TRUE(a->IsPlaying("run"));

  EXPECT_FALSE(a->Play("shoot"));
  EXPECT_TRUE(engine.GetLog().Contains("has no clip \"shoot\""));
  EXPECT_FLOAT_EQ(a->Length("shoot"), 0.0f);
}

TEST_F(AnimationTest, ClipsStandStillAtTimeScaleZeroUnlessUnscaled) {
  Animation* scaled = Make("Scaled");
  Animation* menu = Make("Menu");
  menu->useUnscaledTime = true;
  for (Animation* a : {scaled, menu}) {
    a->AddClip("MainMenuAnim", 1.0f, WrapMode::Clamp);
    a->Play("MainMenuAnim");
  }
  // Scale 0 turns the 0.25 s step into no game time at all, so only the clip on unscaled time sees
  // it.
  engine.SetTimeScale(0.0);
  engine.Step(0.25);
  EXPECT_DOUBLE_EQ(scaled->State("MainMenuAnim")->time, 0.0);
  EXPECT_NEAR(menu->State("MainMenuAnim")->time, 0.25, 1e-9);
}

TEST_F(AnimationTest, EventFiresOncePerPassOverItsPoint) {
  struct Case {
    const char* name;
    WrapMode wrap;
    float at;
    std::vector<double> frames;
    int hits;
  };
  // The clip lasts 1 s. Twelve frames of 0.25 s pass 0.5, 1.5 and 2.5, giving three hits, and one
  // frame of 2 s has to find both of its passes. With frames of 0.5 s the point is the end of one
  // frame and the start of the next, yet counts once per lap. The clip held at its end reaches it
  // in the second frame and must not fire again in the two after it.
  const Case cases[] = {
      {"middle of a single play", WrapMode::Once, 0.5f, {0.2, 0.2, 0.2, 0.2, 0.2, 0.2}, 1},
      {"start of the clip", WrapMode::Once, 0.0f, {0.3, 0.3, 0.3, 0.3}, 1},
      {"end of a clip that holds its last frame", WrapMode::ClampForever, 1.0f, {0.6, 0.6, 0.6, 0.6}, 1},
      {"three laps", WrapMode::Loop, 0.5f, {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}, 3},
      {"two laps in one long frame", WrapMode::Loop, 0.5f, {2.0}, 2},
      {"point on a frame boundary", WrapMode::Loop, 0.5f, {0.5, 0.5, 0.5, 0.5}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animation* a = Zombie(c.wrap, c.at);
    ASSERT_NE(a, nullptr);
    a->Play();
    for (double dt : c.frames) engine.Step(dt);
    EXPECT_EQ(Hits(a), c.hits);
    // The step of no length lets the destruction take effect before the next case creates its own
    // zombie.
    engine.Destroy(&a->Object());
    engine.Step(0.0);
  }
}

// A looping clip far shorter than a frame, or an event point far beyond the clip, fires a bounded
// number of times and the frame ends.
TEST_F(AnimationTest, TinyLoopsAndFarEventPointsDoNotStallTheFrame) {
  Animation* tiny = Zombie(WrapMode::Loop, 0.5f);
  ASSERT_NE(tiny, nullptr);
  // Shortened after loading, so that one frame of 0.1 s spans about 1e29 laps. Counting them one
  // at a time would never finish; the test allows at most 65 hits a frame, 195 over the three
  // frames.
  tiny->State("attack")->length = 1e-30f;
  tiny->Play();
  engine.StepFrames(3, 0.1);
  EXPECT_GT(Hits(tiny), 0);
  EXPECT_LE(Hits(tiny), 3 * 65);
  // No minimum is asked for here, because a point at 1e30 times the clip's length may never be
  // reached. What counts is that the frames end and the clip plays on.
  Animation* far = Zombie(WrapMode::Loop, 1e30f);
  ASSERT_NE(far, nullptr);
  far->Play();
  engine.StepFrames(3, 0.1);
  EXPECT_LE(Hits(far), 3 * 65);
  EXPECT_TRUE(far->IsPlaying());
}

TEST_F(AnimationTest, EventFiresWhenPlayedBackwardsToo) {
  Animation* a = Zombie(WrapMode::Once, 0.25f);
  ASSERT_NE(a, nullptr);
  AnimationState* s = a->State("attack");
  // Starts at the end and runs down in steps of 0.3: 1.0, 0.7, 0.4, 0.1. The third step passes
  // 0.25 and fires the event, the fourth reaches the start and ends the clip, and the fifth must
  // add nothing.
  s->time = s->length;
  s->speed = -1.0f;
  a->Play();
  engine.StepFrames(5, 0.3);
  EXPECT_EQ(Hits(a), 1);
  EXPECT_FALSE(a->IsPlaying());
}

TEST_F(AnimationTest, BoundOperationMayRestartTheClipItWasCalledFrom) {
  engine.GetContent().AddTemplate("Looper", R"({"name": "Looper", "components": [
    {"type": "Blows"},
    {"type": "Animation", "clips": [{"name": "attack", "length": 1.0}],
     "events": [{"clip": "attack", "normalizedTime": 1.0, "binding": {"target": "@", "component": "Blows",
                                                                        "operation": "Hit"}},
                {"clip": "attack", "normalizedTime": 1.0, "binding": {"target": "@", "component": "Blows",
                                                                        "operation": "Replay"}}]}]})");
  GameObject* z = engine.Instantiate("Looper");
  ASSERT_NE(z, nullptr);
  auto* a = z->GetComponent<Animation>();
  a->Play("attack");
  // 2.5 s hold two full passes of the 1 s clip and part of a third. Both events sit at the same
  // point, so each pass must deliver its blow and its restart exactly once.
  engine.StepFrames(25, 0.1);
  EXPECT_EQ(z->GetComponent<Blows>()->count, 2) << "replayed from the start after each blow";
  EXPECT_TRUE(a->IsPlaying("attack"));
}

TEST_F(AnimationTest, ClipStartedDuringAFrameMovesFromTheNextFrame) {
  GameObject* car = engine.CreateObject("Car");
  auto* starter = car->AddComponent<ParkingStarter>();  // its Frame runs before the animation's
  auto* a = car->AddComponent<Animation>();
  a->AddClip("Parking", 3.0f, WrapMode::Clamp);
  // The starter plays the clip within this step, ahead of the animation's own turn. The time must
  // still be 0 and not 0.5, because the clip was not yet playing when the frame began.
  engine.Step(0.5);
  ASSERT_TRUE(starter->started);
  EXPECT_TRUE(a->IsPlaying("Parking"));
  EXPECT_DOUBLE_EQ(a->State("Parking")->time, 0.0);
  engine.Step(0.5);
  EXPECT_NEAR(a->State("Parking")->time, 0.5, 1e-9);
}

TEST_F(AnimationTest, EveryClipOfALongListAdvancesWhilePlaying) {
  // A frame looks only at the clips that may be playing: the first 63 one by one, the rest as one.
  Animation* a = Make("Crowd");
  for (int i = 0; i < 70; ++i) a->AddClip("c" + std::to_string(i), 10.0f, WrapMode::Loop);
  struct Case {
    const char* playing;
    const char* other;  // started by a cross-fade, so both play
  };
  // The pairs cover both ways of tracking: c2 and c62 are followed one by one, c62 being the last
  // such clip, c63 and c69 both belong to the shared rest, and c66 with c0 mixes the two.
  for (const Case& c : {Case{"c2", "c62"}, Case{"c63", "c69"}, Case{"c66", "c0"}}) {
    SCOPED_TRACE(c.playing);
    // Also rewinds the clips of the case before, which would otherwise fail the check that all the
    // others stand at 0.
    a->Stop();
    a->Play(c.playing);
    engine.Step(0.25);
    a->CrossFade(c.other, 1.0f);
    engine.Step(0.25);
    engine.Step(0.25);
    // Three steps of 0.25 s for the first clip and two for the one that joined later. The fade of
    // 1 s is longer than those two steps, so the first clip has not been stopped yet.
    EXPECT_NEAR(a->State(c.playing)->time, 0.75, 1e-9);
    EXPECT_NEAR(a->State(c.other)->time, 0.5, 1e-9);
    for (int i = 0; i < 70; ++i) {
      const std::string name = "c" + std::to_string(i);
      if (name != c.playing && name != c.other) {
        EXPECT_EQ(a->State(name)->time, 0.0) << name;
      }
    }
  }
  // A clip that ran out and is played again moves again; one added later plays like the rest.
  a->Stop();
  a->AddClip("once", 0.5f, WrapMode::Once);
  a->Play("once");
  engine.StepFrames(3, 0.25);
  EXPECT_FALSE(a->IsPlaying("once"));
  // A frame with nothing playing gives the component the chance to forget the finished clip, so
  // the next Play has to bring it back.
  engine.Step(0.25);
  a->Play("once");
  engine.Step(0.25);
  EXPECT_NEAR(a->State("once")->time, 0.25, 1e-9);
}

TEST_F(AnimationTest, SceneClipPlaysOnActivate) {
  engine.GetContent().AddScene("Props", R"({"objects": [
    {"name": "Car", "components": [{"type": "Animation", "clip": "Parking", "playOnActivate": true,
                                    "clips": [{"name": "Parking", "length": 3.0, "wrap": "clamp"}]}]}]})");
  ASSERT_TRUE(engine.LoadScene("Props"));
  // Three steps of 0.5 s move the clip by just 1.0, since one of them goes into loading and
  // starting the scene.
  engine.StepFrames(3, 0.5);
  auto* a = engine.Find("Car")->GetComponent<Animation>();
  EXPECT_TRUE(a->IsPlaying("Parking"));
  EXPECT_NEAR(a->State("Parking")->time, 1.0, 1e-9);
}

// An unknown wrap name makes the whole scene fail to load instead of falling back to a default,
// and the message gives the path to the faulty entry within the scene text.
TEST_F(AnimationTest, BrokenClipListFailsToLoad) {
  engine.GetContent().AddScene("Bad", R"({"objects": [
    {"name": "Car", "components": [{"type": "Animation", "clips": [{"name": "Parking", "wrap": "pingpong"}]}]}]})");
  EXPECT_FALSE(engine.LoadScene("Bad"));
  EXPECT_TRUE(engine.GetLog().Contains("at /objects/0/components/0/clips/0/wrap: unknown wrap mode \"pingpong\""))
      << engine.GetLog().Lines().back().text;
}

}  // namespace hedgerow::test
