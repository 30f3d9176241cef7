#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/motion/Tween.h"
#include "platform/motion/TweenHandle.h"
#include "platform/motion/TweenOptions.h"

namespace hedgerow {

// The engine's tween runner: moves object positions to targets with linear easing.
//
// Tweens advance once a frame, before the components' Frame hooks, by the frame's game time (real
// time with ignoreTimeScale), so they stand still at time scale 0. A tween started during a frame
// first moves in the next one and lands exactly on its target once its whole duration has passed.
// An object has one position tween at a time: a new one replaces the running one, which stops where
// it is without its completion callback. Tweens end silently when their object is destroyed, and all
// of them end when the scene is unloaded.
class Tweens : public EngineSystem {
 public:
  explicit Tweens(Engine& engine) : engine_(engine) {}

  // Moves from the object's current position to `target` over `duration` seconds. A duration of 0
  // or less places the object at once and runs the callback before returning.
  TweenHandle MoveTo(Ref<GameObject> object, const Vec3& target, double duration, TweenOptions options = {});

  // Ends the object's tweens; with `complete` they jump to their targets and run their callbacks.
  void Kill(const GameObject& object, bool complete = false);
  bool IsTweening(const GameObject& object) const;
  size_t ActiveCount() const;

  void BeforeFrame() override;
  void SceneUnloaded() override;

 private:
  Engine& engine_;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace hedgerow
