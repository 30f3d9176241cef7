#pragma once
#include <cstdint>
#include <string>

#include "platform/animation/AnimationEnums.h"

namespace hedgerow {

// One clip of an Animation component: how it was authored, and where it is now. The game changes
// `speed` and `time` directly, as it does to slide a panel back out from the end of its clip.
struct AnimationState {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  float speed = 1.0f;   // negative plays backwards
  WrapMode wrap = WrapMode::Once;
  double time = 0.0;  // seconds into the clip

  double NormalizedTime() const { return length > 0.0f ? time / length : 0.0; }
  void SetNormalizedTime(double t) { time = t * length; }
  bool IsPlaying() const { return playing_; }
  float Weight() const { return weight_; }  // 0..1; between the two while cross-fading

  static void Reflect(TypeBuilder<AnimationState>& b) {
    b.Field("name", &AnimationState::name)
        .Field("length", &AnimationState::length)
        .Field("speed", &AnimationState::speed)
        .Field("wrap", &AnimationState::wrap)
        .Field("time", &AnimationState::time);
  }

 private:
  friend class Animation;
  bool playing_ = false;
  float weight_ = 0.0f;
  float fadeTarget_ = 1.0f;
  float fadeRate_ = 0.0f;    // weight per second; 0 while not fading
  uint64_t startFrame_ = 0;  // the frame it started in does not advance it
};

}  // namespace hedgerow
