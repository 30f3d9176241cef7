#pragma once
#include <string>

#include "platform/engine/FieldTraits.h"

namespace hedgerow {

// Calls an operation when a clip passes a point of its length: once per pass, forwards or backwards.
struct AnimationEvent {
  std::string clip;
  float normalizedTime = 0.0f;  // 0 = start, 1 = end of the clip
  Binding binding;

  static void Reflect(TypeBuilder<AnimationEvent>& b) {
    b.Field("clip", &AnimationEvent::clip)
        .Field("normalizedTime", &AnimationEvent::normalizedTime)
        .Field("binding", &AnimationEvent::binding);
  }
};

}  // namespace hedgerow
