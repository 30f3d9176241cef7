/*
 * Starts one of three splash sounds per call and skips a sound whose reference is unset.
 */
#include "startup/SplashMusic.h"

namespace hedgerow {

void SplashMusic::PlayFirstSound() {
  if (firstSound) firstSound->Play();
}

void SplashMusic::PlaySecondSound() {
  if (secondSound) secondSound->Play();
}

void SplashMusic::PlayLogoSound() {
  if (logoSound) logoSound->Play();
}

}  // namespace hedgerow
