#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// Plays one clip on a source when the scene (an animation event, a control) asks.
class PlayAudioClip : public Component {
 public:
  Ref<AudioSource> audioSource;
  AudioClip audioClip;

  void PlayAudioClipAtPoint();

  static void Reflect(TypeBuilder<PlayAudioClip>& b) {
    b.Field("audioSource", &PlayAudioClip::audioSource)
        .Field("audioClip", &PlayAudioClip::audioClip)
        .Op("PlayAudioClipAtPoint", &PlayAudioClip::PlayAudioClipAtPoint);
  }
};

}  // namespace hedgerow
