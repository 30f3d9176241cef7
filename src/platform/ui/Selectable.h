#pragma once
#include "platform/ui/Widget.h"

namespace hedgerow {

// A widget the player can operate (button, toggle, slider). It answers the player only while it is
// visible and interactable; code and bound operations may still set its value at any time.
class Selectable : public Widget {
 public:
  bool interactable = true;

  bool IsUsable() const { return IsVisible() && interactable; }

  static void Reflect(TypeBuilder<Selectable>& b) { b.Field("interactable", &Selectable::interactable); }
};

}  // namespace hedgerow
