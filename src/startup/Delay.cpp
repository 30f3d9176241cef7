#include "startup/Delay.h"

namespace hedgerow {

// A wait left over from an earlier opening ended with the deactivation, so only the latest counts.
void Delay::Activated() {
  if (crossBtn) crossBtn->SetActive(false);
  StartRoutine(ShowLater());
}

Routine Delay::ShowLater() {
  co_await WaitForSeconds(kDelaySeconds);
  if (crossBtn) crossBtn->SetActive(true);
}

}  // namespace hedgerow
