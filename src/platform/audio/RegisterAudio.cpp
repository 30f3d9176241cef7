/*
 * Makes the sound emitter component known to a registry as "AudioSource".
 */
#include "platform/audio/RegisterAudio.h"

#include "platform/audio/AudioSource.h"

namespace hedgerow {

void RegisterAudioComponents(Registry& registry) { registry.Register<AudioSource>("AudioSource"); }

}  // namespace hedgerow
