/*
 * Runs a state machine whose transitions test named parameters. Setters store typed values at any
 * time; the step after the frame update advances the current state's time, gathers the events it
 * passed, then takes at most one transition and finally invokes the gathered bindings. Play and
 * the transitions both change state through Enter, which notes the frame number so that a fresh
 * state neither moves nor weighs its transitions until a later frame. Time in a looping state is
 * never wrapped, and both the exit times and the event search count on that.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace hedgerow {

namespace {
const char* kAnyState = "*";
// Passes over one event point that one frame may fire; a looping state laps more often only when
// it is shorter than a frame.
constexpr int kMaxPassesPerFrame = 64;
}  // namespace

// The first use creates the parameter and fixes its type. On a type mismatch the result is null,
// and each caller then leaves the value as it was.
Animator::Param* Animator::Use(const std::string& name, ParamType type, const char* what) {
  auto [it, added] = params_.try_emplace(name);
  if (added) it->second.type = type;
  if (it->second.type != type) {
    GetEngine().GetLog().Warning(std::string(what) + " refused: parameter \"" + name + "\" of the animator of \"" +
                                 Object().Path() + "\" has another type");
    return nullptr;
  }
  return &it->second;
}

// Never creates a parameter; one of another type reads as missing, without a warning.
const Animator::Param* Animator::Get(const std::string& name, ParamType type) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second.type == type ? &it->second : nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Param* p = Use(name, ParamType::Bool, "SetBool")) {
    p->b = value;
    ++p->sets;
  }
}

bool Animator::GetBool(const std::string& name) const {
  const Param* p = Get(name, ParamType::Bool);
  return p && p->b;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Param* p = Use(name, ParamType::Float, "SetFloat")) {
    p->f = value;
    ++p->sets;
  }
}

float Animator::GetFloat(const std::string& name) const {
  const Param* p = Get(name, ParamType::Float);
  return p ? p->f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (Param* p = Use(name, ParamType::Int, "SetInteger")) {
    p->i = value;
    ++p->sets;
  }
}

int Animator::GetInteger(const std::string& name) const {
  const Param* p = Get(name, ParamType::Int);
  return p ? p->i : 0;
}

void Animator::SetTrigger(const std::string& name) {
  if (Param* p = Use(name, ParamType::Trigger, "SetTrigger")) {
    p->b = true;
    ++p->sets;
  }
}

// Goes through Use, so resetting a name not yet known creates it as an unset trigger.
void Animator::ResetTrigger(const std::string& name) {
  if (Param* p = Use(name, ParamType::Trigger, "ResetTrigger")) p->b = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  const Param* p = Get(name, ParamType::Trigger);
  return p && p->b;
}

int Animator::TriggerCount(const std::string& name) const {
  const Param* p = Get(name, ParamType::Trigger);
  return p ? p->sets : 0;
}

const AnimatorState* Animator::FindState(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  const AnimatorState* s = FindState(state);
  if (!s) {
    GetEngine().GetLog().Warning("Play: the animator of \"" + Object().Path() + "\" has no state \"" + state + "\"");
    return;
  }
  Enter(*s, normalizedTime);
}

double Animator::CurrentStateNormalizedTime() const {
  const AnimatorState* s = FindState(current_);
  if (!s || s->length <= 0.0f) return 0.0;
  double n = time_ / s->length;
  // A looping state reports whole laps as well: 5 s into a 2 s loop gives 2.5.
  return s->loop ? n : std::clamp(n, 0.0, 1.0);
}

// Time starts at the given share of the length, so 0.5 of a 2 s state starts at 1 s. Events before
// that point are not fired, since the search starts from this time.
void Animator::Enter(const AnimatorState& s, double normalizedTime) {
  current_ = s.name;
  time_ = normalizedTime * s.length;
  enteredFrame_ = GetTime().frameCount;
  ++entered_;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  // A parameter never set counts as false / 0.
  float value = 0.0f;
  if (auto it = params_.find(c.parameter); it != params_.end()) {
    const Param& p = it->second;
    // Each type becomes a float, with a set bool or trigger as 1, so one switch serves them all:
    // an integer of 3 passes "greater" with threshold 2.
    value = p.type == ParamType::Float ? p.f : p.type == ParamType::Int ? static_cast<float>(p.i) : (p.b ? 1.f : 0.f);
  }
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return value != 0.0f;
    case AnimatorConditionMode::IfNot:
      return value == 0.0f;
    case AnimatorConditionMode::Greater:
      return value > c.threshold;
    case AnimatorConditionMode::Less:
      return value < c.threshold;
    case AnimatorConditionMode::Equals:
      return value == c.threshold;
    case AnimatorConditionMode::NotEqual:
      return value != c.threshold;
  }
  return false;
}

void Animator::Created() {
  Log& log = GetEngine().GetLog();
  auto check = [&](const std::string& name, const char* role) {
    if (!FindState(name))
      log.Error("Animator of \"" + Object().Path() + "\": " + role + " names no state (\"" + name + "\")");
  };
  for (auto& t : transitions) {
    if (t.from != kAnyState) check(t.from, "a transition");
    check(t.to, "a transition");
  }
  if (!defaultState.empty()) check(defaultState, "the default state");
  if (!current_.empty()) return;  // played before it first became active
  const AnimatorState* start =
      defaultState.empty() ? (states.empty() ? nullptr : &states.front()) : FindState(defaultState);
  if (start) Enter(*start, 0.0);
}

void Animator::AfterFrame() {
  const Time& t = GetTime();
  const AnimatorState* s = FindState(current_);
  // A trigger set in the frame of entry stays set, because this return comes before the
  // transitions are weighed.
  if (!s || enteredFrame_ == t.frameCount) return;
  double dt = useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  const double from = time_;
  time_ += dt * speed * s->speed;
  // Only a state that does not loop is held within 0 and its length.
  if (!s->loop) time_ = std::clamp(time_, 0.0, static_cast<double>(s->length));
  std::vector<Binding> due;
  // Events fire only while time moves forward. In a state of length 1, a step of 0.2 from 0.9 is
  // clamped to 1 and fires an event at the very end; in the next frame the time no longer grows,
  // so it does not fire again.
  if (time_ > from) CollectEvents(*s, from, time_, !s->loop && time_ >= s->length, due);
  for (auto& tr : transitions) {
    // The wildcard skips transitions into the current state, which would otherwise restart it
    // whenever their conditions held. A transition naming this state as both ends does re-enter
    // it.
    bool fromHere = tr.from == current_ || (tr.from == kAnyState && tr.to != current_);
    if (!fromHere) continue;
    // A negative exit time means no wait. In a loop, 1.5 waits for one and a half laps.
    if (tr.exitTime >= 0.0f && CurrentStateNormalizedTime() < tr.exitTime) continue;
    // An empty condition list passes, so the exit time alone can drive a transition.
    if (!std::all_of(tr.conditions.begin(), tr.conditions.end(), [&](const AnimatorCondition& c) { return Holds(c); }))
      continue;
    const AnimatorState* next = FindState(tr.to);
    // Checked before the triggers are cleared, so a transition to an unknown state uses none up.
    if (!next) continue;
    for (auto& c : tr.conditions) {
      auto it = params_.find(c.parameter);
      // Only triggers tested by the transition taken are cleared; the others wait for a later
      // frame.
      if (it != params_.end() && it->second.type == ParamType::Trigger) it->second.b = false;
    }
    Enter(*next, 0.0);
    // The first match in list order wins, so the order of `transitions` is their priority.
    break;
  }
  // After the transitions, since a bound operation may set parameters or play a state.
  for (auto& b : due) b.Invoke();
}

void Animator::CollectEvents(const AnimatorState& s, double from, double to, bool closed,
                             std::vector<Binding>& due) const {
  const double length = s.length;
  for (auto& e : events) {
    if (e.clip != s.name) continue;
    const double at = e.normalizedTime * length;
    // A looping state passes the point once per lap: at + k × length.
    double kFirst = 0.0, kLast = 0.0;
    if (s.loop && length > 0.0) {
      // Works on unwrapped time. With length 1, a point at 0.25 and a step from 3.1 to 3.4, laps 1
      // to 5 are tried and only 3.25 lies inside.
      kFirst = std::floor((from - at) / length) - 1.0;
      kLast = std::ceil((to - at) / length) + 1.0;
    }
    // An integer count of passes, capped: a clip shorter than a frame, or a time far beyond its
    // length, cannot hold the frame in this loop (a float counter stops moving past 2^53).
    const double span = kLast - kFirst;
    const int passes = span >= 0.0 && span <= kMaxPassesPerFrame ? static_cast<int>(span) : kMaxPassesPerFrame;
    for (int i = 0; i <= passes; ++i) {
      const double x = at + (kFirst + i) * length;
      if (x >= from && (x < to || (closed && x <= to))) due.push_back(e.binding);
    }
  }
}

void Animator::Reflect(TypeBuilder<Animator>& b) {
  b.Field("states", &Animator::states)
      .Field("transitions", &Animator::transitions)
      .Field("events", &Animator::events)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Field("useUnscaledTime", &Animator::useUnscaledTime)
      .Op("Play", &Animator::PlayNamed)
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace hedgerow
