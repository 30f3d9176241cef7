#pragma once
#include <vector>

#include "mission/ShotTarget.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class Animator;
class Collider;
class MinimapMarker;
class PathMover;
class Rigidbody;

// A civilian of the free civilian mode, walking or driving along its path: shot or run over by the
// bike it dies, drops its coin, is removed `destroyTime` seconds later and replaced on its path.
// One scene.
class FreeModeCivilians : public Component, public ShotTarget {
 public:
  static constexpr int kCoinChild = 1;
  static constexpr float kRunOverDamage = 1000.0f;

  std::vector<Binding> onDamage_Event;  // invoked on every damage call (hit effects)
  Ref<Animator> myAniamtor;             // trigger "Dead" on death
  float health = 0.0f;                  // set per template
  float destroyTime = 4.0f;             // game seconds from death to removal
  bool once = false;                    // the death has been handled
  Ref<MinimapMarker> minimapItem;       // taken from its own object when empty
  Vec3 startingPosition{0.0f};          // where it stood when it started
  Ref<GameObject> coin;                 // child number 1, inactive until death

  void FirstFrame() override;
  void TriggerEnter(Collider& other) override;

  void ApplyDamage(float damage) override;
  Routine RemoveAfterDeath();

  PathMover* Mover() const { return mover_.Get(); }

  static void Reflect(TypeBuilder<FreeModeCivilians>& b);

 private:
  Ref<Rigidbody> body_;
  Ref<Collider> collider_;
  Ref<PathMover> mover_;
};

}  // namespace hedgerow
