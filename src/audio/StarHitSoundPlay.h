#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// Plays a source's own clip when the result screen's star animation asks.
class StarHitSoundPlay : public Component {
 public:
  Ref<AudioSource> hitSoundPlay;

  void PlaySound();

  static void Reflect(TypeBuilder<StarHitSoundPlay>& b) {
    b.Field("hitSoundPlay", &StarHitSoundPlay::hitSoundPlay).Op("PlaySound", &StarHitSoundPlay::PlaySound);
  }
};

}  // namespace hedgerow
