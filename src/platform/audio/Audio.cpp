/*
 * Simulates playback without a device: each sound is a voice whose position is worked out from a
 * clock when asked for, not advanced frame by frame. Starting a clip looks up its length, adds a
 * voice and journals it; pausing, seeking and stopping then change or remove that voice. A voice
 * that has run out stays in the list until EndFrame sweeps it, so queries in between must filter
 * it out themselves.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/engine/History.h"

namespace hedgerow {

namespace {
const char* kPointSource = "(point)";
}

namespace {
// The journal keeps every sound of the run; room for a long mission's worth up front, so that a
// steady frame does not pay for its regrowth.
constexpr size_t kJournalRoom = kHistoryLimit + 1;  // the most it holds before a trim: never regrown
}  // namespace

// A missing list is no error: the catalogue stays empty and clips can still be added in code. A
// list that leads outside the folder or fails with a ContentError is logged, with the same result.
Audio::Audio(Engine& engine) : engine_(engine) {
  journal_.reserve(kJournalRoom);
  std::string list = ClipCatalogue::FileIn(engine.GetContent().Root());
  if (!std::filesystem::exists(list)) return;
  if (!Content::IsInside(engine.GetContent().Root(), list)) {
    engine.GetLog().Error("No clips known: " + list + " leads outside the content folder");
    return;
  }
  try {
    clips_ = ClipCatalogue::ReadFile(list);
  } catch (const ContentError& e) {
    engine.GetLog().Error(std::string("No clips known: ") + e.what());
  }
}

void Audio::SetMasterVolume(float volume) { master_ = Clamp01(volume); }

void Audio::PlayClipAtPoint(const AudioClip& clip, const Vec3& position, float volume) {
  if (clip.Empty()) {
    engine_.GetLog().Warning("PlayClipAtPoint without a clip");
    return;
  }
  auto length = clips_.Length(clip.name);
  if (!length) {
    engine_.GetLog().Warning("PlayClipAtPoint: unknown clip \"" + clip.name + "\"");
    return;
  }
  Voice v;
  v.atPoint = true;
  v.path = kPointSource;
  v.clip = clip.name;
  v.length = *length;
  v.oneShot = true;
  v.scale = Clamp01(volume);
  v.position = position;
  // realClock keeps its default of true, so a sound at a point runs on real time whatever the time
  // scale.
  v.anchor = Now(v);
  voices_.push_back(v);
  Record(AudioEventKind::OneShot, voices_.back());
}

// Counts only what the journal still holds: plays that were trimmed away or removed by
// ClearJournal no longer count.
int Audio::PlayCount(const std::string& clip) const {
  return static_cast<int>(std::count_if(journal_.begin(), journal_.end(), [&](const AudioJournalEntry& e) {
    return e.clip == clip && (e.kind == AudioEventKind::Play || e.kind == AudioEventKind::OneShot);
  }));
}

std::vector<PlayingSound> Audio::PlayingNow() const {
  std::vector<PlayingSound> out;
  for (auto& v : voices_)
    if (!v.paused && !Orphaned(v) && !Finished(v)) out.push_back(Describe(v));
  return out;
}

bool Audio::IsPlayingNow(const std::string& clip) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.clip == clip && !v.paused && !Orphaned(v) && !Finished(v); });
}

// Drops voices that ran out or lost their source, without a Stop entry. A paused voice stays,
// unless its frozen position is already at the end.
void Audio::EndFrame() {
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return Orphaned(v) || Finished(v); }),
      voices_.end());
}

void Audio::SceneUnloaded() {
  // Journalled before the erase, while the voices still exist. Voices of sources are not touched
  // here.
  for (auto& v : voices_)
    if (v.atPoint && !Finished(v)) Record(AudioEventKind::Stop, v);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.atPoint; }),
                voices_.end());
}

bool Audio::Start(AudioSource& source, const AudioClip& clip, bool oneShot, float scale) {
  auto length = clips_.Length(clip.name);
  // Refused before anything changes, so whatever the source was playing goes on.
  if (!length) {
    engine_.GetLog().Warning("AudioSource \"" + source.Object().Path() + "\": unknown clip \"" + clip.name + "\"");
    return false;
  }
  // Keeps at most one main voice per source, which MainVoice relies on. The replaced clip gets no
  // Stop entry; one-shots are left to overlap.
  if (!oneShot)
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return !v.oneShot && v.source == &source; }),
                  voices_.end());
  Voice v;
  v.source = &source;
  v.path = source.Object().Path();
  v.clip = clip.name;
  v.length = *length;
  v.oneShot = oneShot;
  // Loop and clock are fixed at the start, so changing these fields on the source affects only
  // later starts. Volume and mute are read from the source each time instead.
  v.loop = !oneShot && source.loop;
  v.realClock = !source.followTimeScale;
  // There is no upper limit: a source volume of 0.5 with a scale of 3 gives 1.5 before the master
  // volume.
  v.scale = oneShot ? std::max(0.0f, scale) : 1.0f;
  v.anchor = Now(v);
  voices_.push_back(v);
  Record(oneShot ? AudioEventKind::OneShot : AudioEventKind::Play, voices_.back());
  return true;
}

void Audio::StopSource(AudioSource& source, bool requested) {
  const Voice* main = nullptr;
  bool sounding = false;
  for (auto& v : voices_)
    if (v.source == &source && !Finished(v)) {
      sounding = true;
      if (!v.oneShot) main = &v;
    }
  if (requested || sounding) {
    // The playing voice's clip comes first, as the source's field may have changed since the
    // start. This must run before the erase below, which would leave `main` dangling.
    std::string clip = main ? main->clip : source.clip.name;
    Record(AudioEventKind::Stop, source.Object().Path(), clip, 0.0f, source.mute, source.spatial,
           source.Object().Position());
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source; }),
                voices_.end());
}

void Audio::PauseSource(AudioSource& source, bool pause) {
  const Voice* main = nullptr;
  bool changed = false;
  for (auto& v : voices_) {
    if (v.source != &source || v.paused == pause || Finished(v)) continue;
    // Pausing freezes the position in `offset`; resuming keeps it and moves only the anchor, so
    // the pause itself does not count. Started at clock 10 and paused at 12, the offset is 2;
    // resumed at 20, the position at 21 is 2 + (21 - 20) = 3.
    if (pause) {
      v.offset = RawPosition(v);
    } else {
      v.anchor = Now(v);
    }
    // Set after the branch above: once `paused` is true, RawPosition returns the old offset and
    // the time played since the anchor would be lost.
    v.paused = pause;
    changed = true;
    if (!v.oneShot) main = &v;
  }
  // Pausing twice leaves no second entry. Otherwise one entry stands for all the voices that
  // changed.
  if (!changed) return;
  std::string clip = main ? main->clip : source.clip.name;
  Record(pause ? AudioEventKind::Pause : AudioEventKind::Resume, source.Object().Path(), clip, 0.0f, source.mute,
         source.spatial, source.Object().Position());
}

const Audio::Voice* Audio::MainVoice(const AudioSource& source) const {
  for (auto& v : voices_)
    if (!v.oneShot && v.source == &source && !Finished(v)) return &v;
  return nullptr;
}

void Audio::SetMainTime(AudioSource& source, double seconds) {
  for (auto& v : voices_) {
    if (v.oneShot || v.source != &source || Finished(v)) continue;
    // Offset and anchor change together, or time already played would be added to the new
    // position. With a length of 2, seeking to 5 gives 2, which finishes a clip that does not
    // loop.
    v.offset = std::clamp(seconds, 0.0, v.length);
    v.anchor = Now(v);
  }
}

double Audio::Now(const Voice& v) const {
  return v.realClock ? engine_.GetTime().realTime : engine_.GetTime().gameTime;
}

// Neither wrapped nor capped, so a looping voice goes on past its length.
double Audio::RawPosition(const Voice& v) const { return v.paused ? v.offset : v.offset + (Now(v) - v.anchor); }

double Audio::Position(const Voice& v) const {
  double p = RawPosition(v);
  // A looping clip of length 2 at raw position 5 is at 1. The length check keeps fmod from
  // dividing by zero, which would give NaN.
  if (v.loop && v.length > 0.0) return std::fmod(p, v.length);
  return std::min(p, v.length);
}

// Without looping, a clip of length 0 is finished as soon as it starts: it is journalled but not
// listed as playing.
bool Audio::Finished(const Voice& v) const { return !v.loop && RawPosition(v) >= v.length; }

// Reads the source and master volume at the time of the call, so changes reach sounds already
// playing. A voice whose source is gone counts as 0.
float Audio::Volume(const Voice& v) const {
  if (v.atPoint) return v.scale * master_;
  AudioSource* s = v.source.Get();
  return s ? Clamp01(s->volume) * v.scale * master_ : 0.0f;
}

bool Audio::Muted(const Voice& v) const {
  AudioSource* s = v.source.Get();
  return s && s->mute;
}

PlayingSound Audio::Describe(const Voice& v) const {
  PlayingSound p;
  p.source = v.path;
  p.clip = v.clip;
  p.kind = v.oneShot ? AudioEventKind::OneShot : AudioEventKind::Play;
  p.time = Position(v);
  p.length = v.length;
  p.loop = v.loop;
  p.volume = Volume(v);
  p.muted = Muted(v);
  AudioSource* s = v.source.Get();
  p.spatial = v.atPoint || (s && s->spatial);
  p.position = s ? s->Object().Position() : v.position;
  return p;
}

void Audio::Record(AudioEventKind kind, const std::string& source, const std::string& clip, float volume, bool muted,
                   bool spatial, const Vec3& position) {
  AudioJournalEntry e;
  e.gameTime = engine_.GetTime().gameTime;
  e.realTime = engine_.GetTime().realTime;
  e.source = source;
  e.clip = clip;
  e.kind = kind;
  e.volume = volume;
  e.muted = muted;
  e.spatial = spatial;
  e.position = position;
  journal_.push_back(std::move(e));
  dropped_ += TrimHistory(journal_);
}

// Takes mute, volume and place as they are at this moment; later changes to the source do not
// alter the entry.
void Audio::Record(AudioEventKind kind, const Voice& v) {
  PlayingSound p = Describe(v);
  Record(kind, v.path, v.clip, kind == AudioEventKind::Stop ? 0.0f : p.volume, p.muted, p.spatial, p.position);
}

}  // namespace hedgerow
