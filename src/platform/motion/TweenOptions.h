#pragma once
#include <functional>

namespace hedgerow {

// How a tween writes its value and counts its time.
struct TweenOptions {
  bool local = false;                          // move the local position instead of the world position
  bool snap = false;                           // round every value written, the last one included, to whole units
  bool ignoreTimeScale = false;                // count real time, so the tween runs while the game is paused
  std::function<void()> onComplete = nullptr;  // runs once when the tween reaches its target or is completed
};

}  // namespace hedgerow
