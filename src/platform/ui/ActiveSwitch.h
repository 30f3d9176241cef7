#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

// Lets a scene's buttons open and close a panel by itself: placed on the panel's object, its
// operations switch that object on or off, as a button bound to an object's active flag would.
class ActiveSwitch : public Component {
 public:
  void Show();
  void Hide();
  void SetShown(bool shown);

  static void Reflect(TypeBuilder<ActiveSwitch>& b) {
    b.Op("Show", &ActiveSwitch::Show).Op("Hide", &ActiveSwitch::Hide).Op("SetShown", &ActiveSwitch::SetShown);
  }
};

}  // namespace hedgerow
