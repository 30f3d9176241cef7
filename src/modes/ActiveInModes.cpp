/*
 * Checks the selected mode against the list once, at creation; an empty list switches the object
 * off in every mode.
 */
#include "modes/ActiveInModes.h"

#include <algorithm>

#include "core/Constants.h"
#include "platform/engine/GameObject.h"

namespace hedgerow {

void ActiveInModes::Reflect(TypeBuilder<ActiveInModes>& b) { b.Field("modes", &ActiveInModes::modes); }

void ActiveInModes::Created() {
  if (std::find(modes.begin(), modes.end(), Constants::modeSelection_Index) == modes.end()) Object().SetActive(false);
}

}  // namespace hedgerow
