#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// The world-space arrow that keeps facing its target. It is only used in the soldier chapters 0, 3
// and 4; in every other mode it switches its own object off, every frame, so a zone that shows it
// later does not bring it back. One scene.
class LookAt : public Component {
 public:
  Ref<GameObject> m_target;

  // Whether the arrow belongs to this mode.
  static bool UsedInMode(int mode);

  void Update_Target(GameObject* _target) { m_target = _target; }

  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<LookAt>& b);

 private:
  // Switches the arrow off outside its modes; returns whether it is still on.
  bool KeepForMode();
};

}  // namespace hedgerow
