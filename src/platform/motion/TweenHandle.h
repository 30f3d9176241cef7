#pragma once
#include <memory>

namespace hedgerow {

class Tween;

// Names a started tween. Safe to keep after the tween ended, its object died or the engine is gone.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  // Still moving: not finished, killed or replaced, and its object alive.
  bool IsActive() const;
  // Stops where it is; the completion callback does not run.
  void Kill() const;
  // Jumps to the target and runs the completion callback.
  void Complete() const;

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace hedgerow
