#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace hedgerow {

// An on-screen stick. Its deflection, within the unit circle, is written to two virtual axes; an
// empty axis name leaves that direction out. Hiding or disabling the stick lets go of it.
class Joystick : public Component {
 public:
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";

  // The player's thumb. A deflection beyond the rim is pulled back onto it. Does nothing and
  // returns false while the stick is hidden or disabled.
  bool SetStick(const Vec2& deflection);
  // The thumb lifted: back to the centre.
  void Release();
  const Vec2& Stick() const { return stick_; }

  void Activated() override;
  void Deactivated() override;

  static void Reflect(TypeBuilder<Joystick>& b) {
    b.Field("horizontalAxisName", &Joystick::horizontalAxisName)
        .Field("verticalAxisName", &Joystick::verticalAxisName)
        .Field("stick", &Joystick::stick_)
        .Op("Release", &Joystick::Release);
  }

 private:
  void Write();
  Vec2 stick_{0.0f};
};

}  // namespace hedgerow
