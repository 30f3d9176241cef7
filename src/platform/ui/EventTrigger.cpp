/*
 * Runs the scene's bindings, then the code handlers, for an accepted press or release.
 */
#include "platform/ui/EventTrigger.h"

namespace hedgerow {

bool EventTrigger::Press() {
  if (pressed_ || !IsVisible()) return false;
  // Set first, so handlers already see the trigger as held.
  pressed_ = true;
  InvokeBindings(onPointerDown);
  down_.Notify();
  return true;
}

bool EventTrigger::Release() {
  if (!pressed_ || !IsVisible()) return false;
  pressed_ = false;
  InvokeBindings(onPointerUp);
  up_.Notify();
  return true;
}

}  // namespace hedgerow
