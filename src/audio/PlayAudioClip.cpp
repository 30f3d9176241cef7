/*
 * Plays the configured clip as a one-shot, or nothing without a source.
 */
#include "audio/PlayAudioClip.h"

namespace hedgerow {

void PlayAudioClip::PlayAudioClipAtPoint() {
  if (audioSource) audioSource->PlayOneShot(audioClip);
}

}  // namespace hedgerow
