#pragma once
#include <string>
#include <vector>

#include "platform/animation/AnimatorCondition.h"

namespace hedgerow {

// Moves an Animator from one state to another when every condition holds (and, with an exit time,
// once the state has run that far). From "*": from any other state.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1.0f;  // normalised time of `from` to wait for; negative: none

  static void Reflect(TypeBuilder<AnimatorTransition>& b) {
    b.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("exitTime", &AnimatorTransition::exitTime);
  }
};

}  // namespace hedgerow
