/*
 * Checks how the engine runs, times and stops coroutines that belong to components. The routines
 * of Waiter append lines to its log as they go, so a test starts some, steps the engine by a known
 * number of frames and compares the log. A routine runs to its first wait inside StartRoutine and
 * then depends on the engine's steps to move on. The last tests reach methods by name, through the
 * operations that Waiter registers in Reflect.
 */
#include "EngineFixture.h"

namespace hedgerow::test {
namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> log;
  bool flag = false;

  Routine GameWait() {
    log.push_back("game start");
    co_await WaitForSeconds(2.0);
    log.push_back("game done");
  }
  Routine RealWait() {
    co_await WaitForSecondsRealtime(4.0);
    log.push_back("real done");
  }
  Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      log.push_back("frame " + std::to_string(GetTime().frameCount));
      co_await NextFrame();
    }
  }
  Routine UntilFlag() {
    // The lambda captures the component, so a test can set flag between frames and the routine
    // sees it on a later step.
    co_await WaitUntil([this] { return flag; });
    log.push_back("flag seen");
  }
  Routine Inner() {
    co_await WaitForSeconds(1.0);
    log.push_back("inner done");
  }
  Routine Outer() {
    log.push_back("outer start");
    // Outer resumes once Inner has ended; until then the two count as two routines in
    // RoutineCount.
    co_await Inner();
    log.push_back("outer done");
  }
  Routine Named() {
    log.push_back("named");
    // With no wait in the body, co_return is what makes this a coroutine. It runs to its end
    // inside StartRoutine.
    co_return;
  }
  // Notes its name when the routine holding it ends, so the order routines are stopped in shows.
  struct Holder {
    std::vector<std::string>* log;
    std::string name;
    ~Holder() { log->push_back("ended " + name); }
  };
  // The name is taken by value because the coroutine outlives the call: a reference to a caller's
  // temporary string would dangle after the first wait.
  Routine Holding(std::string name) {
    // h lives in the coroutine's frame, so stopping the routine in mid-wait destroys the frame and
    // the destructor writes its line.
    Holder h{&log, name};
    co_await WaitForSeconds(100.0);
  }
  Routine Timed(std::string name, double seconds) {
    co_await WaitForSeconds(seconds);
    log.push_back(name + " at " + std::to_string(GetTime().frameCount));
  }
  Routine StopsAll() {
    co_await NextFrame();
    // This stops the running routine too, but it still goes on to its next wait: the line below is
    // logged and the one after that wait is not.
    StopAllRoutines();
    log.push_back("stopped all");
    co_await NextFrame();
    log.push_back("never");
  }
  void Tick() { log.push_back("tick " + std::to_string(GetTime().gameTime)); }
  void Once() { log.push_back("once"); }

  // Invoke, InvokeRepeating and CallOperation look methods up by these names, so a method left out
  // here cannot be reached that way.
  static void Reflect(TypeBuilder<Waiter>& b) {
    b.Op("Tick", &Waiter::Tick).Op("Once", &Waiter::Once).Op("Named", &Waiter::Named);
  }
};

bool Has(const std::vector<std::string>& log, const std::string& s) {
  return std::find(log.begin(), log.end(), s) != log.end();
}

}  // namespace

TEST_F(EngineTest, GameTimeWaitsStopAtTimeScaleZeroButRealTimeWaitsGoOn) {
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  w->StartRoutine(w->GameWait());
  w->StartRoutine(w->RealWait());
  EXPECT_EQ(w->log, std::vector<std::string>{"game start"}) << "a routine runs at once to its first wait";
  engine.SetTimeScale(0.0);
  engine.StepFrames(300, 1.0 / 60);  // 5 s of real time, none of game time
  EXPECT_TRUE(Has(w->log, "real done"));
  EXPECT_FALSE(Has(w->log, "game done"));
  engine.SetTimeScale(1.0);
  // 119 frames of 1/60 s make about 1.983 s, just short of the 2 s wait. Two more pass it and
  // leave room for rounding in the sum.
  engine.StepFrames(119, 1.0 / 60);
  EXPECT_FALSE(Has(w->log, "game done"));
  engine.StepFrames(2, 1.0 / 60);
  EXPECT_TRUE(Has(w->log, "game done"));
}

TEST_F(EngineTest, RoutinesEndOnDeactivationNotOnDisable) {
  GameObject* o = engine.CreateObject("W");
  Waiter* w = o->AddComponent<Waiter>();
  w->StartRoutine(w->GameWait());
  w->SetEnabled(false);
  engine.StepFrames(130, 1.0 / 60);
  EXPECT_TRUE(Has(w->log, "game done")) << "a disabled component's routine goes on";

  w->SetEnabled(true);
  // The first wait has already logged "game done", which would make the check after the
  // reactivation fail.
  w->log.clear();
  w->StartRoutine(w->GameWait());
  o->SetActive(false);
  o->SetActive(true);
  engine.StepFrames(130, 1.0 / 60);
  EXPECT_FALSE(Has(w->log, "game done")) << "deactivation ends the routine for good";
  EXPECT_EQ(engine.RoutineCount(), 0u);

  o->SetActive(false);
  RoutineHandle h = w->StartRoutine(w->GameWait());
  EXPECT_FALSE(h.Running()) << "an inactive object starts no routine";
}

TEST_F(EngineTest, RoutinesStopByHandleOrAllAtOnce) {
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  RoutineHandle a = w->StartRoutine(w->GameWait());
  RoutineHandle b = w->StartRoutine(w->RealWait());
  EXPECT_TRUE(a.Running());
  w->StopRoutine(a);
  EXPECT_FALSE(a.Running());
  EXPECT_TRUE(b.Running());
  w->StopAllRoutines();
  EXPECT_FALSE(b.Running());
  engine.StepFrames(300, 1.0 / 60);
  EXPECT_EQ(w->log, std::vector<std::string>{"game start"});
}

TEST_F(EngineTest, StoppingAComponentsRoutinesEndsThemInStartOrderAndNoOthers) {
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  GameObject* other = engine.CreateObject("Other");
  Waiter* v = other->AddComponent<Waiter>();
  Waiter* u = other->AddComponent<Waiter>();
  w->StartRoutine(w->Holding("a"));
  RoutineHandle b = w->StartRoutine(w->Holding("b"));
  v->StartRoutine(v->Outer());  // waits on a nested routine
  u->StartRoutine(u->GameWait());
  w->StartRoutine(w->Holding("c"));
  w->StartRoutine(w->Named());  // ends by itself at once
  w->StopRoutine(b);
  EXPECT_EQ(w->log, (std::vector<std::string>{"named", "ended b"}));
  w->StopAllRoutines();
  EXPECT_EQ(w->log, (std::vector<std::string>{"named", "ended b", "ended a", "ended c"}));
  EXPECT_EQ(engine.RoutineCount(), 3u) << "the other components' routines, the nested one too";

  engine.Step(0.1);
  v->StartRoutine(v->StopsAll());
  engine.StepFrames(3, 0.1);
  EXPECT_TRUE(Has(v->log, "stopped all"));
  EXPECT_FALSE(Has(v->log, "never")) << "a routine that stops its component's routines ends with them";
  EXPECT_FALSE(Has(v->log, "inner done"));
  // StopsAll ended itself, Outer and Inner, which leaves only the GameWait of u.
  EXPECT_EQ(engine.RoutineCount(), 1u);
  engine.StepFrames(30, 0.1);
  EXPECT_TRUE(Has(u->log, "game done")) << "a routine of another component on the object goes on";
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(EngineTest, WaitingRoutinesKeepTheirTimesAndOrderAsEndedOnesAreClearedAway) {
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  // These waits and the 0.25 s steps are exact in binary, so each routine wakes on a known frame.
  // After the stops r3, r5 and r7 remain. The late one starts at 0.25 s and is due at 0.75 s,
  // frame 3, between r5 on frame 2 and r3 and r7 on frame 4.
  const double waits[] = {0.5, 1.0, 0.5, 1.0, 0.5, 0.5, 0.5, 1.0};
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < 8; ++i) handles.push_back(w->StartRoutine(w->Timed("r" + std::to_string(i), waits[i])));
  for (int i : {0, 1, 2, 4, 6}) w->StopRoutine(handles[static_cast<size_t>(i)]);
  engine.Step(0.25);  // the pass clears the ended ones away
  w->StartRoutine(w->Timed("late", 0.5));
  EXPECT_EQ(engine.RoutineCount(), 4u);
  engine.StepFrames(4, 0.25);
  EXPECT_EQ(w->log, (std::vector<std::string>{"r5 at 2", "late at 3", "r3 at 4", "r7 at 4"}));
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(EngineTest, FrameConditionAndNestedWaits) {
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  engine.Step(0.0);  // frame 1
  w->StartRoutine(w->Frames());
  w->StartRoutine(w->UntilFlag());
  RoutineHandle outer = w->StartRoutine(w->Outer());
  // Frames logged frame 1 when it started; these steps log frames 2 and 3, and the third one ends
  // the loop.
  engine.StepFrames(3, 0.1);
  EXPECT_EQ(std::count_if(w->log.begin(), w->log.end(), [](auto& s) { return s.rfind("frame", 0) == 0; }), 3);
  EXPECT_TRUE(Has(w->log, "frame 1") && Has(w->log, "frame 2") && Has(w->log, "frame 3"));
  EXPECT_FALSE(Has(w->log, "flag seen"));
  w->flag = true;
  engine.Step(0.1);
  EXPECT_TRUE(Has(w->log, "flag seen"));
  EXPECT_FALSE(Has(w->log, "inner done"));
  // Inner waits 1 s. Four steps have given 0.4 s so far, and eight more bring it to 1.2 s.
  engine.StepFrames(8, 0.1);
  auto inner = std::find(w->log.begin(), w->log.end(), "inner done");
  auto outerDone = std::find(w->log.begin(), w->log.end(), "outer done");
  ASSERT_NE(inner, w->log.end());
  ASSERT_NE(outerDone, w->log.end());
  EXPECT_LT(inner, outerDone);
  EXPECT_FALSE(outer.Running());
}

TEST_F(EngineTest, DelayedAndRepeatingCallsByName) {
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  w->Invoke("Once", 0.5);
  w->InvokeRepeating("Tick", 0.0, 1.0);
  EXPECT_TRUE(w->IsInvoking("Tick"));
  engine.StepFrames(25, 0.1);  // 2.5 s
  EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "once"), 1);
  // No first delay and a period of 1 s give ticks near 0, 1 and 2 s within the 2.5 s. Searching
  // backwards from position 0 matches only a prefix.
  EXPECT_EQ(std::count_if(w->log.begin(), w->log.end(), [](auto& s) { return s.rfind("tick", 0) == 0; }), 3);
  w->CancelInvoke("Tick");
  EXPECT_FALSE(w->IsInvoking("Tick"));
  engine.StepFrames(20, 0.1);
  EXPECT_EQ(std::count_if(w->log.begin(), w->log.end(), [](auto& s) { return s.rfind("tick", 0) == 0; }), 3);

  w->Invoke("Once", 1.0);
  engine.SetTimeScale(0.0);
  engine.StepFrames(50, 0.1);
  EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "once"), 1) << "delayed calls wait game time";
  // Without a name this drops the pending call of Once, so the 2 s of game time that follow bring
  // no second line.
  w->CancelInvoke();
  engine.SetTimeScale(1.0);
  engine.StepFrames(20, 0.1);
  EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "once"), 1);

  w->Invoke("NoSuchOperation", 0.0);
  EXPECT_TRUE(engine.GetLog().Contains("NoSuchOperation"));
}

TEST_F(EngineTest, OperationsByNameStartRoutines) {
  Waiter* w = engine.CreateObject("W")->AddComponent<Waiter>();
  EXPECT_TRUE(w->CallOperation("Named"));
  EXPECT_EQ(w->log, std::vector<std::string>{"named"});
  EXPECT_FALSE(w->CallOperation("Tick", Arg::String("x"))) << "a wrong argument kind is refused";
}

}  // namespace hedgerow::test
