/*
 * Ties the text names used in scene files to the audio component types.
 */
#include "audio/RegisterAudioGame.h"

#include "audio/AudioManager.h"
#include "audio/PlayAudioClip.h"
#include "audio/SoundManager.h"
#include "audio/StarHitSoundPlay.h"
#include "audio/playExtraSounds.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterGameAudioComponents(Registry& registry) {
  registry.Register<AudioManager>("AudioManager");
  // Scene files name this class with a leading underscore, so the text differs from the C++ name
  // on purpose of matching them.
  registry.Register<SoundManager>("_SoundManager");
  registry.Register<PlayAudioClip>("PlayAudioClip");
  registry.Register<StarHitSoundPlay>("StarHitSoundPlay");
  registry.Register<playExtraSounds>("playExtraSounds");
}

}  // namespace hedgerow
