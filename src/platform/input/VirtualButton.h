#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

// An on-screen button read through the virtual input (Input::GetVirtualButton and friends), for
// controls the game polls rather than binds. A scene binds an event trigger's down and up to
// Press and Release. Hiding or disabling it lets go of it.
class VirtualButton : public Component {
 public:
  std::string buttonName;

  // Do nothing while the button is hidden or disabled.
  void Press();
  void Release();
  void SetDown(bool down);
  bool IsDown() const { return down_; }

  void Deactivated() override;

  static void Reflect(TypeBuilder<VirtualButton>& b) {
    b.Field("buttonName", &VirtualButton::buttonName)
        .Op("Press", &VirtualButton::Press)
        .Op("Release", &VirtualButton::Release)
        .Op("SetDown", &VirtualButton::SetDown);
  }

 private:
  void Write(bool down);
  bool down_ = false;
};

}  // namespace hedgerow
