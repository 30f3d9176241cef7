/*
 * Drives animator state machines through a real engine with hand-picked frame times and checks the
 * states, clocks, parameters and log lines that follow. The fixture spawns a zombie from a JSON
 * template; its tests set parameters, step the engine so that transitions are looked for, then
 * read the state back. The event tests at the end build engines of their own and count how often a
 * bound operation is called as a state's time passes a given point. Component types have to be
 * registered before a template or scene that names them is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/engine/Engine.h"

namespace hedgerow::test {

namespace {

// Sets animator parameters from its Frame hook, as game components do.
class Brain : public Component {
 public:
  bool walk = false;
  bool die = false;
  void Frame() override {
    // Needs an Animator on the same object, since the result is used without a check for null.
    auto* animator = GetComponent<Animator>();
    animator->SetBool("Walk", walk);
    if (die) animator->SetTrigger("Dead");
    // Cleared after use, so one request sets the trigger in one frame, whereas walk is written
    // again every frame.
    die = false;
  }
};

// Idle is listed first and is therefore the starting state. Attack has no condition on its way
// out, just an exit time of 1.0, so it lasts its full 0.8 s; "*" lets Dead be reached from the
// other states. Parameters are not declared here: they come into being through the conditions and
// setters that name them.
const char* kZombie = R"({"name": "Zombie", "components": [
  {"type": "Animator",
   "states": [{"name": "Idle", "loop": true}, {"name": "Walk", "loop": true},
              {"name": "Attack", "length": 0.8}, {"name": "Dead", "length": 2.0}],
   "transitions": [
     {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "if"}]},
     {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "ifNot"}]},
     {"from": "Walk", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
     {"from": "Attack", "to": "Walk", "exitTime": 1.0},
     {"from": "*", "to": "Dead", "conditions": [{"parameter": "Dead", "mode": "if"}]}]}]})";

}  // namespace

class AnimatorTest : public ::testing::Test {
 protected:
  // The tests add their templates and scenes from code, so the content folder is a path that
  // nothing here creates.
  static EngineOptions NoContent() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  // Registration comes before Instantiate, which has to know the Animator type. If the spawn
  // fails, the last log line is printed and the fatal assertion keeps the test body from running
  // with a null animator. The zero-length step gives the new object a frame while leaving its
  // state time at 0.
  void SetUp() override {
    RegisterAnimationComponents(engine.Types());
    engine.GetContent().AddTemplate("Zombie", kZombie);
    GameObject* z = engine.Instantiate("Zombie");
    ASSERT_NE(z, nullptr) << engine.GetLog().Lines().back().text;
    animator = z->GetComponent<Animator>();
    engine.Step(0.0);
  }
  Engine engine{NoContent()};
  // Points into an object that belongs to the engine, so it must not be used once that object is
  // gone.
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndFollowsBools) {
  EXPECT_EQ(animator->CurrentState(), "Idle");
  animator->SetBool("Walk", true);
  EXPECT_TRUE(animator->GetBool("Walk"));
  engine.Step(0.1);
  EXPECT_EQ(animator->CurrentState(), "Walk");
  animator->SetBool("Walk", false);
  engine.Step(0.1);
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ParameterSetInAnyComponentsFrameCountsInThatFrame) {
  auto* brain = animator->Object().AddComponent<Brain>();
  brain->walk = true;
  engine.Step(0.1);  // the brain's first frame
  engine.Step(0.1);
  EXPECT_EQ(animator->CurrentState(), "Walk");
  // The starting state counts as an entry: Idle is the first and Walk the second, so any extra
  // change of state on the way would show here.
  EXPECT_EQ(animator->StatesEntered(), 2);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
  animator->SetTrigger("Dead");
  EXPECT_TRUE(animator->IsTriggerSet("Dead"));
  engine.Step(0.1);
  EXPECT_EQ(animator->CurrentState(), "Dead");
  EXPECT_FALSE(animator->IsTriggerSet("Dead")) << "the transition used it up";

  // Already dead: the any-state transition does not lead back into the current state.
  animator->SetTrigger("Dead");
  // Three frames give the trigger repeated chances to be used; it stays set and the entry count
  // stays at 2, for Idle and Dead.
  engine.StepFrames(3, 0.1);
  EXPECT_TRUE(animator->IsTriggerSet("Dead"));
  EXPECT_EQ(animator->StatesEntered(), 2);
  animator->ResetTrigger("Dead");
  EXPECT_FALSE(animator->IsTriggerSet("Dead"));
  // Counts the times the trigger was set, not the times it was used: the first was spent on the
  // transition, the second was reset by hand, and both count.
  EXPECT_EQ(animator->TriggerCount("Dead"), 2);
}

// Parameters can be written while the animator is disabled, but no transition is taken. The value
// is kept, so the first frame after enabling moves to Walk without setting it again.
TEST_F(AnimatorTest, DisabledAnimatorHoldsItsStateAndKeepsItsParameters) {
  animator->SetEnabled(false);
  animator->SetBool("Walk", true);
  engine.StepFrames(3, 0.1);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  animator->SetEnabled(true);
  engine.Step(0.1);
  EXPECT_EQ(animator->CurrentState(), "Walk");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateToRunItsLength) {
  animator->SetBool("Walk", true);
  engine.Step(0.1);
  animator->SetBool("Attack", true);
  engine.Step(0.1);
  ASSERT_EQ(animator->CurrentState(), "Attack");
  // Attack is a bool here and no transition clears it, so it is reset by hand; otherwise Walk
  // could lead straight back into Attack. Walk stays true, which keeps Walk from falling back to
  // Idle.
  animator->SetBool("Attack", false);
  engine.Step(0.5);
  EXPECT_EQ(animator->CurrentState(), "Attack");
  // Attack's time starts at 0 when it is entered, with nothing carried over from the 0.1 s frame
  // that entered it: 0.5 / 0.8 = 0.625. The next 0.4 s brings it to 0.9 s, past the 0.8 s length,
  // and the exit is taken.
  EXPECT_NEAR(animator->CurrentStateNormalizedTime(), 0.625, 1e-6);
  engine.Step(0.4);
  EXPECT_EQ(animator->CurrentState(), "Walk");
}

TEST_F(AnimatorTest, PlayingTheCurrentStateStartsItAgain) {
  engine.Step(0.7);
  EXPECT_NEAR(animator->CurrentStateTime(), 0.7, 1e-9);
  // Play acts at once, without a step, and restarting the current state counts as a new entry,
  // which makes two for Idle.
  animator->Play(animator->CurrentState());
  EXPECT_DOUBLE_EQ(animator->CurrentStateTime(), 0.0);
  EXPECT_EQ(animator->StatesEntered(), 2);
  EXPECT_TRUE(animator->CallOperation("Play", Arg::String("Dead")));
  EXPECT_TRUE(animator->IsInState("Dead"));
  // An unknown state name is logged and leaves the current state as it was.
  animator->Play("Run");
  EXPECT_TRUE(engine.GetLog().Contains("has no state \"Run\""));
  EXPECT_TRUE(animator->IsInState("Dead"));
}

TEST_F(AnimatorTest, ParameterKeepsTheTypeOfItsFirstUse) {
  animator->SetBool("Walk", true);
  // Walk is already a bool, so this call is reported and changes nothing: no trigger appears and
  // the bool keeps its value.
  animator->SetTrigger("Walk");
  EXPECT_TRUE(engine.GetLog().Contains("parameter \"Walk\""));
  EXPECT_FALSE(animator->IsTriggerSet("Walk"));
  EXPECT_TRUE(animator->GetBool("Walk"));
  EXPECT_FALSE(animator->GetBool("Finish")) << "never set reads as false";
  animator->SetFloat("Speed", 2.5f);
  animator->SetInteger("Lives", 3);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("Lives"), 3);
  // Speed holds the float 2.5, and reading it as an integer gives 0 rather than a truncated 2.
  EXPECT_EQ(animator->GetInteger("Speed"), 0);
}

TEST_F(AnimatorTest, NumberConditionsCompareWithTheThreshold) {
  engine.GetContent().AddTemplate("Runner", R"({"name": "Runner", "components": [{"type": "Animator",
    "states": [{"name": "Stand"}, {"name": "Run"}],
    "transitions": [{"from": "Stand", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater",
                                                                     "threshold": 0.5},
                                                                    {"parameter": "Gear", "mode": "equals",
                                                                     "threshold": 2}]}]}]})");
  auto* runner = engine.Instantiate("Runner")->GetComponent<Animator>();
  engine.Step(0.1);
  runner->SetFloat("Speed", 0.5f);
  // Gear already meets its condition, so Speed alone holds the transition back. All conditions of
  // a transition must hold together, and "greater" is strict: 0.5 fails against 0.5 and 0.6
  // passes.
  runner->SetInteger("Gear", 2);
  engine.Step(0.1);
  EXPECT_EQ(runner->CurrentState(), "Stand") << "0.5 is not greater than 0.5";
  runner->SetFloat("Speed", 0.6f);
  engine.Step(0.1);
  EXPECT_EQ(runner->CurrentState(), "Run");
}

// Two degrees of error: a transition to a state that does not exist is logged but the object is
// still spawned, while an unknown condition mode makes the spawn fail with null and logs the JSON
// path of the bad value.
TEST_F(AnimatorTest, BadStateMachinesAreReported) {
  engine.GetContent().AddTemplate("Typo", R"({"name": "Typo", "components": [{"type": "Animator",
    "states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Wlak"}]}]})");
  ASSERT_NE(engine.Instantiate("Typo"), nullptr);
  EXPECT_TRUE(engine.GetLog().Contains("a transition names no state (\"Wlak\")"));

  engine.GetContent().AddTemplate("BadMode", R"({"name": "BadMode", "components": [{"type": "Animator",
    "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "Dead", "mode": "trigger"}]}]}]})");
  EXPECT_EQ(engine.Instantiate("BadMode"), nullptr);
  EXPECT_TRUE(engine.GetLog().Contains("/components/0/transitions/0/conditions/0/mode: unknown condition mode"));
}

}  // namespace hedgerow::test

namespace hedgerow::test {

namespace {

// Counts the calls an animator's events make to it.
class StrikeCounter : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
  // Makes Hit callable by name, which is how the event bindings below reach it.
  static void Reflect(TypeBuilder<StrikeCounter>& b) { b.Op("Hit", &StrikeCounter::Hit); }
};

}  // namespace

TEST(AnimatorEvents, AStateEventFiresOncePerPassOverItsPoint) {
  struct Case {
    const char* name;
    const char* state;
    float at;
    // An empty list marks the case where the event sits on Swing while Strike is the state played.
    std::vector<double> frames;
    int hits;
  };
  // States last 1 s, so points and times share the same numbers. Twelve frames of 0.25 s pass 0.5,
  // 1.5 and 2.5, giving 3 hits; one 2 s frame passes two points and must fire for both. With 0.5 s
  // frames the point falls exactly where one frame ends and the next begins, and must count in one
  // of them, not both. Strike runs on to 1.5 s but its end fires once.
  const Case cases[] = {
      {"three laps of a looping state", "Swing", 0.5f, std::vector<double>(12, 0.25), 3},
      {"two laps in one long frame", "Swing", 0.5f, {2.0}, 2},
      {"point on a frame boundary", "Swing", 0.5f, {0.5, 0.5, 0.5, 0.5}, 2},
      {"end of a state that does not loop", "Strike", 1.0f, {0.3, 0.3, 0.3, 0.3, 0.3}, 1},
      {"start of a state", "Strike", 0.0f, {0.3, 0.3}, 1},
      {"another state's event", "Strike", 0.5f, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    // A fresh engine per case starts the clock and the hit count from zero.
    Engine engine(o);
    RegisterAnimationComponents(engine.Types());
    engine.Types().Register<StrikeCounter>("StrikeCounter");
    const std::string eventState = c.frames.empty() ? "Swing" : c.state;
    engine.GetContent().AddScene("S", R"({"objects": [{"name": "Z", "components": [{"type": "StrikeCounter"},
      {"type": "Animator", "states": [{"name": "Idle"}, {"name": "Swing", "length": 1, "loop": true},
                                      {"name": "Strike", "length": 1}],
       "events": [{"clip": ")" + eventState +
                                          R"(", "normalizedTime": )" + std::to_string(c.at) + R"(,
                   "binding": {"target": "@Z", "component": "StrikeCounter", "operation": "Hit"}}]}]}]})");
    ASSERT_TRUE(engine.LoadScene("S"));
    engine.Step(0.0);
    GameObject* z = engine.FindByPath("Z");
    z->GetComponent<Animator>()->Play(c.state);
    for (double dt : c.frames) engine.Step(dt);
    // 1.5 s is long enough to pass the 0.5 point, so a count of 0 means the event was kept to its
    // own state.
    if (c.frames.empty()) engine.StepFrames(5, 0.3);
    EXPECT_EQ(z->GetComponent<StrikeCounter>()->hits, c.hits);
  }
}

TEST(AnimatorEvents, AStateFarShorterThanAFrameFiresABoundedNumberOfTimes) {
  EngineOptions o;
  o.contentDir = ::testing::TempDir() + "/no-content";
  Engine engine(o);
  RegisterAnimationComponents(engine.Types());
  engine.Types().Register<StrikeCounter>("StrikeCounter");
  engine.GetContent().AddScene("S", R"({"objects": [{"name": "Z", "components": [{"type": "StrikeCounter"},
    {"type": "Animator", "states": [{"name": "Buzz", "length": 1e-30, "loop": true}],
     "events": [{"clip": "Buzz", "normalizedTime": 0.5,
                 "binding": {"target": "@Z", "component": "StrikeCounter", "operation": "Hit"}}]}]}]})");
  ASSERT_TRUE(engine.LoadScene("S"));
  engine.StepFrames(3, 0.1);
  int hits = engine.FindByPath("Z")->GetComponent<StrikeCounter>()->hits;
  EXPECT_GT(hits, 0);
  // At a length of 1e-30 s, a 0.1 s frame spans about 1e29 laps, and one call per lap would never
  // finish. The test allows up to 65 calls a frame, 195 over the three frames, and requires at
  // least one.
  EXPECT_LE(hits, 3 * 65);
}

}  // namespace hedgerow::test
