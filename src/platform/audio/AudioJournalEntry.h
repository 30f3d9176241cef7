#pragma once
#include <string>

#include "platform/engine/Math.h"

namespace hedgerow {

enum class AudioEventKind { Play, OneShot, Stop, Pause, Resume };

const char* AudioEventKindName(AudioEventKind kind);

// One thing the player would have heard start, stop, pause or resume.
struct AudioJournalEntry {
  double gameTime = 0.0;
  double realTime = 0.0;
  std::string source;  // path of the source's object, or "(point)" for PlayClipAtPoint
  std::string clip;
  AudioEventKind kind = AudioEventKind::Play;
  float volume = 0.0f;  // source volume x one-shot scale x master volume, at that moment
  bool muted = false;
  bool spatial = false;
  Vec3 position{0.0f};  // world position of the sound

  // "12.50 Music play menu_music volume 0.80", for transcripts.
  std::string Describe() const;
};

}  // namespace hedgerow
