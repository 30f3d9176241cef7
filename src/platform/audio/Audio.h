#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioJournalEntry.h"
#include "platform/audio/ClipCatalogue.h"
#include "platform/audio/PlayingSound.h"
#include "platform/engine/Engine.h"

namespace hedgerow {

class AudioSource;

// The sound device's stand-in. Nothing is heard: every start, stop, pause and resume goes into a
// journal that tests and the runner read, and the sounds playing now can be listed at any moment.
// Lives as long as the engine, so the master volume and the journal outlast scene changes; sounds
// played at a point end with their scene, like the temporary objects that carry them.
//
// Sounds run on real time unless their source follows the time scale: a device keeps playing while
// the game is paused, which is why the game stops or pauses its music itself.
class Audio : public EngineSystem {
 public:
  explicit Audio(Engine& engine);

  // Clips: the content folder's clips.json, read when the system starts, plus clips added in code.
  const ClipCatalogue& Clips() const { return clips_; }
  void RegisterClip(const std::string& name, double lengthSeconds) { clips_.Add(name, lengthSeconds); }
  std::optional<double> ClipLength(const std::string& name) const { return clips_.Length(name); }

  float MasterVolume() const { return master_; }
  void SetMasterVolume(float volume);  // clamped to 0..1

  // Plays a clip once at a world position, on no source.
  void PlayClipAtPoint(const AudioClip& clip, const Vec3& position, float volume = 1.0f);

  // Journal: the latest entries (the oldest go once there are more than kHistoryLimit).
  const std::vector<AudioJournalEntry>& Entries() const { return journal_; }
  size_t DroppedEntries() const { return dropped_; }
  // Started as a source's clip, as a one-shot or at a point, muted or not.
  bool WasPlayed(const std::string& clip) const { return PlayCount(clip) > 0; }
  int PlayCount(const std::string& clip) const;
  void ClearJournal() {
    journal_.clear();
    dropped_ = 0;
  }

  // Sounds started and not yet finished, stopped or paused, in the order they started.
  std::vector<PlayingSound> PlayingNow() const;
  bool IsPlayingNow(const std::string& clip) const;

  void EndFrame() override;
  void SceneUnloaded() override;

 private:
  friend class AudioSource;

  struct Voice {
    Ref<AudioSource> source;  // empty for a sound at a point
    bool atPoint = false;
    std::string path;
    std::string clip;
    double length = 0.0;
    bool oneShot = false;
    bool loop = false;  // taken from the source when it starts
    bool realClock = true;
    float scale = 1.0f;   // one-shot volume scale, or the volume of a sound at a point
    double offset = 0.0;  // position in the clip at `anchor`
    double anchor = 0.0;  // clock reading when the position was last fixed
    bool paused = false;
    Vec3 position{0.0f};  // of a sound at a point
  };

  // Used by AudioSource.
  bool Start(AudioSource& source, const AudioClip& clip, bool oneShot, float scale);
  // Stops the source's clip and its one-shots. A call the game made is always journalled; a stop
  // caused by deactivation only when something was sounding.
  void StopSource(AudioSource& source, bool requested);
  void PauseSource(AudioSource& source, bool pause);
  const Voice* MainVoice(const AudioSource& source) const;
  void SetMainTime(AudioSource& source, double seconds);

  double Now(const Voice& v) const;
  double RawPosition(const Voice& v) const;
  double Position(const Voice& v) const;
  bool Finished(const Voice& v) const;
  bool Orphaned(const Voice& v) const { return !v.atPoint && !v.source; }
  float Volume(const Voice& v) const;
  bool Muted(const Voice& v) const;
  PlayingSound Describe(const Voice& v) const;
  void Record(AudioEventKind kind, const std::string& source, const std::string& clip, float volume, bool muted,
              bool spatial, const Vec3& position);
  void Record(AudioEventKind kind, const Voice& v);

  Engine& engine_;
  ClipCatalogue clips_;
  float master_ = 1.0f;
  std::vector<Voice> voices_;
  std::vector<AudioJournalEntry> journal_;
  size_t dropped_ = 0;
};

}  // namespace hedgerow
