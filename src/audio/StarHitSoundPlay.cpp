/*
 * Starts the linked source, or does nothing when none is set.
 */
#include "audio/StarHitSoundPlay.h"

namespace hedgerow {

void StarHitSoundPlay::PlaySound() {
  if (hitSoundPlay) hitSoundPlay->Play();
}

}  // namespace hedgerow
