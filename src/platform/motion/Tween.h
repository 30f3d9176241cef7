#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/motion/TweenOptions.h"

namespace hedgerow {

// One position moving linearly from a start to a target over a duration. Owned by Tweens.
class Tween {
 public:
  Tween(Ref<GameObject> object, const Vec3& from, const Vec3& to, double duration, TweenOptions options);

  bool Active() const { return active_; }
  GameObject* Object() const { return object_.Get(); }
  bool Local() const { return options_.local; }
  bool IgnoresTimeScale() const { return options_.ignoreTimeScale; }
  double Elapsed() const { return elapsed_; }
  double Duration() const { return duration_; }
  const Vec3& End() const { return to_; }

  // Moves on by dt seconds; on reaching the end writes the target exactly and completes.
  void Advance(double dt);
  // Stops the tween; with `complete` it first jumps to the target and runs the completion callback.
  void Kill(bool complete);

 private:
  void Write(const Vec3& p) const;
  void Finish();

  Ref<GameObject> object_;
  Vec3 from_;
  Vec3 to_;
  double duration_;
  double elapsed_ = 0.0;
  TweenOptions options_;
  bool active_ = true;
};

}  // namespace hedgerow
