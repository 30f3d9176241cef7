#include "platform/input/Joystick.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace hedgerow {

namespace {

Vec2 IntoUnitCircle(Vec2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Vec2(0.0f);
  float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace

bool Joystick::SetStick(const Vec2& deflection) {
  if (!IsActiveAndEnabled()) return false;
  stick_ = IntoUnitCircle(deflection);
  Write();
  return true;
}

void Joystick::Release() {
  stick_ = Vec2(0.0f);
  Write();
}

void Joystick::Write() {
  Input& input = GetEngine().System<Input>();
  if (!horizontalAxisName.empty()) input.SetVirtualAxis(horizontalAxisName, stick_.x);
  if (!verticalAxisName.empty()) input.SetVirtualAxis(verticalAxisName, stick_.y);
}

// A scene file may set a deflection; it takes effect, within the rim, once the stick is shown.
void Joystick::Activated() {
  stick_ = IntoUnitCircle(stick_);
  Write();
}

void Joystick::Deactivated() { Release(); }

}  // namespace hedgerow
