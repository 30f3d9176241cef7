#pragma once
#include "platform/engine/Ref.h"

namespace hedgerow {

class GameObject;
class Image;

// The on-screen control panel as the shot rules use it: the armour bar (the parent of its fill
// image) and the pick and grenade buttons. The rules take the latest panel, else look for one in
// the running scene, and skip what is absent. One scene.
class ControlPanel {
 public:
  virtual ~ControlPanel() = default;
  virtual Image* ArmorFillImage() const = 0;
  virtual GameObject* PickButton() const = 0;
  virtual GameObject* GrenadeButton() const = 0;

  // The latest panel, set when it is created; empty once it is gone. Process-wide.
  static inline Ref<ControlPanel> Instance;
};

}  // namespace hedgerow
