#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// Sounds of the splash animation, which calls these operations at its key frames.
class SplashMusic : public Component {
 public:
  Ref<AudioSource> firstSound;
  Ref<AudioSource> secondSound;
  Ref<AudioSource> logoSound;

  void PlayFirstSound();
  void PlaySecondSound();
  void PlayLogoSound();

  static void Reflect(TypeBuilder<SplashMusic>& b) {
    b.Field("firstSound", &SplashMusic::firstSound)
        .Field("secondSound", &SplashMusic::secondSound)
        .Field("logoSound", &SplashMusic::logoSound)
        .Op("PlayFirstSound", &SplashMusic::PlayFirstSound)
        .Op("PlaySecondSound", &SplashMusic::PlaySecondSound)
        .Op("PlayLogoSound", &SplashMusic::PlayLogoSound);
  }
};

}  // namespace hedgerow
