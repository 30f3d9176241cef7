#pragma once
#include <string>

#include "platform/engine/FieldTraits.h"

namespace hedgerow {

// A state of an Animator: a named motion of a given length.
struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  float speed = 1.0f;
  bool loop = false;

  static void Reflect(TypeBuilder<AnimatorState>& b) {
    b.Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop);
  }
};

}  // namespace hedgerow
