/*
 * Puts journal entries into one line of text each, leaving out the parts that do not apply.
 */
#include "platform/audio/AudioJournalEntry.h"

#include <fmt/format.h>

namespace hedgerow {

const char* AudioEventKindName(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::Play:
      return "play";
    case AudioEventKind::OneShot:
      return "one-shot";
    case AudioEventKind::Stop:
      return "stop";
    case AudioEventKind::Pause:
      return "pause";
    case AudioEventKind::Resume:
      return "resume";
  }
  // Reached only by a value outside the enum, since the switch covers its kinds.
  return "?";
}

std::string AudioJournalEntry::Describe() const {
  std::string out = fmt::format("{:.2f} {} {}", gameTime, source, AudioEventKindName(kind));
  if (!clip.empty()) out += " " + clip;
  // Audio records stops, pauses and resumes with volume 0, so a figure there would say nothing.
  if (kind == AudioEventKind::Play || kind == AudioEventKind::OneShot) {
    out += fmt::format(" volume {:.2f}", volume);
    if (spatial) out += fmt::format(" at ({:.1f}, {:.1f}, {:.1f})", position.x, position.y, position.z);
  }
  if (muted) out += " (muted)";
  return out;
}

}  // namespace hedgerow
