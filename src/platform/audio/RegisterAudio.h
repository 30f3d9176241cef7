/*
 * Declares the call that adds the audio component to a registry.
 */
#pragma once
#include "platform/engine/Reflection.h"

namespace hedgerow {

void RegisterAudioComponents(Registry& registry);

}  // namespace hedgerow
