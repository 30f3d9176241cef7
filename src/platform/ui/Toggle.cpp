/*
 * Routes taps and code through SetIsOn, which stores the new state before notifying, so a handler
 * that sets the same value again ends there.
 */
#include "platform/ui/Toggle.h"

namespace hedgerow {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  InvokeBindings(onValueChanged, Arg::Bool(on));
  listeners_.Notify(on);
}

bool Toggle::Click() {
  if (!IsUsable()) return false;
  SetIsOn(!isOn_);
  return true;
}

std::string Toggle::State() const {
  return std::string(isOn_ ? "on" : "off") + (interactable ? "" : " (not interactable)");
}

}  // namespace hedgerow
