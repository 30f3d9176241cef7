/*
 * Switches its own object's active flag; Show and Hide both go through SetShown.
 */
#include "platform/ui/ActiveSwitch.h"

#include "platform/engine/GameObject.h"

namespace hedgerow {

void ActiveSwitch::Show() { SetShown(true); }

void ActiveSwitch::Hide() { SetShown(false); }

void ActiveSwitch::SetShown(bool shown) { Object().SetActive(shown); }

}  // namespace hedgerow
