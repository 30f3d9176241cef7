#pragma once
#include <string>

#include "platform/animation/AnimationEnums.h"

namespace hedgerow {

// One test of a transition on one parameter.
struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;  // for greater, less, equals and notEqual

  static void Reflect(TypeBuilder<AnimatorCondition>& b) {
    b.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
  }
};

}  // namespace hedgerow
