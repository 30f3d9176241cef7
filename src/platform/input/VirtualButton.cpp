/*
 * Writes an on-screen button's state to Input under its name, ignoring changes while inactive.
 */
#include "platform/input/VirtualButton.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace hedgerow {

void VirtualButton::Press() { SetDown(true); }
void VirtualButton::Release() { SetDown(false); }

void VirtualButton::SetDown(bool down) {
  if (!IsActiveAndEnabled()) return;
  Write(down);
}

void VirtualButton::Write(bool down) {
  down_ = down;
  if (!buttonName.empty()) GetEngine().System<Input>().SetVirtualButton(buttonName, down);
}

void VirtualButton::Deactivated() {
  // Goes to Write directly, because SetDown ignores changes while the button is inactive.
  if (down_) Write(false);
}

}  // namespace hedgerow
