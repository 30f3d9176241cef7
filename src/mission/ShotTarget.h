#pragma once

namespace hedgerow {

class GameObject;

// A body that the shot rules damage by layer or head tag: a zombie or a free-mode civilian. The
// rules look for one on the object hit and among its parents; where there is none, the hit has
// only the framework's own effects. One scene.
class ShotTarget {
 public:
  virtual ~ShotTarget() = default;
  virtual void ApplyDamage(float damage) = 0;
  // Before the damage of a head shot: `head` is the object whose collider was hit.
  virtual void StopAfterHeadShot(GameObject& head) { (void)head; }
};

}  // namespace hedgerow
