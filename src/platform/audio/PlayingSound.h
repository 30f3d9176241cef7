#pragma once
#include <string>

#include "platform/audio/AudioJournalEntry.h"
#include "platform/engine/Math.h"

namespace hedgerow {

// A sound that is sounding now, as Audio::PlayingNow reports it.
struct PlayingSound {
  std::string source;  // object path, or "(point)"
  std::string clip;
  AudioEventKind kind = AudioEventKind::Play;  // Play for a source's own clip, else OneShot
  double time = 0.0;                           // seconds into the clip
  double length = 0.0;
  bool loop = false;
  float volume = 0.0f;  // effective volume now
  bool muted = false;
  bool spatial = false;
  Vec3 position{0.0f};
};

}  // namespace hedgerow
