#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorTransition.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// A state machine driven by named parameters. Parameters come into being when first set, and keep
// the type of that first use (a bool set as a trigger later is refused with a warning); reading one
// never set gives false or 0. A trigger stays set until a transition that tests it is taken, or it
// is reset. Transitions are weighed after every component's frame update, so a parameter set
// anywhere in a frame counts in that frame; a state entered during a frame starts moving in the next.
class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // Calls made as a state's time passes a point of its length (`clip` names the state): a blow
  // landing at the right moment of an attack, a footstep.
  std::vector<AnimationEvent> events;
  std::string defaultState;  // empty: the first state
  float speed = 1.0f;
  bool useUnscaledTime = false;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  // How many times the trigger was set, consumed or not: lets a test see a trigger that a
  // transition has already used up.
  int TriggerCount(const std::string& name) const;

  // Enters a state (again, if it is the current one) at a normalised time. Unknown names are logged.
  void Play(const std::string& state, float normalizedTime = 0.0f);
  const std::string& CurrentState() const { return current_; }
  bool IsInState(const std::string& state) const { return current_ == state; }
  double CurrentStateTime() const { return time_; }
  double CurrentStateNormalizedTime() const;
  // How many states were entered since the component started, by Play or by transitions.
  int StatesEntered() const { return entered_; }

  void Created() override;
  void AfterFrame() override;

  static void Reflect(TypeBuilder<Animator>& b);

 private:
  enum class ParamType { Bool, Float, Int, Trigger };
  struct Param {
    ParamType type = ParamType::Bool;
    bool b = false;  // a bool's value, or whether a trigger is set
    float f = 0.0f;
    int i = 0;
    int sets = 0;
  };

  void PlayNamed(const std::string& state) { Play(state); }
  Param* Use(const std::string& name, ParamType type, const char* what);
  const Param* Get(const std::string& name, ParamType type) const;
  const AnimatorState* FindState(const std::string& name) const;
  bool Holds(const AnimatorCondition& c) const;
  void Enter(const AnimatorState& s, double normalizedTime);
  // Events of the state whose points lie in [from, to) of its time line, or [from, to] when the
  // state ends there.
  void CollectEvents(const AnimatorState& s, double from, double to, bool closed, std::vector<Binding>& due) const;

  std::map<std::string, Param> params_;
  std::string current_;
  double time_ = 0.0;
  uint64_t enteredFrame_ = 0;
  int entered_ = 0;
};

}  // namespace hedgerow
