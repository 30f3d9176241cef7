/*
 * Moves named clips along their time lines and calls the operations bound to points on them.
 * Starting a clip sets its playing flag and a bit in a shared mask; the frame step walks the set
 * bits, advances fade weight and clip time, and gathers the events passed. The gathered bindings
 * run only after the walk has ended, so they can start or stop clips without disturbing it.
 * Halting clears a clip's own flag but leaves its mask bit for the next frame step to drop.
 */
#include "platform/animation/Animation.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/engine/Engine.h"

namespace hedgerow {

namespace {
// Passes over one event point that one frame may fire; a looping clip laps more often only when
// it is shorter than a frame.
constexpr int kMaxPassesPerFrame = 64;
}  // namespace

AnimationState* Animation::State(const std::string& name) {
  for (auto& s : clips)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationState* Animation::State(const std::string& name) const {
  for (auto& s : clips)
    if (s.name == name) return &s;
  return nullptr;
}

// An existing clip keeps its time and playing state and only gets the new length and wrap mode. A
// new one goes at the end, so the indexes behind the playing bits stay right, but the vector may
// move its elements and leave earlier pointers and references dangling.
AnimationState& Animation::AddClip(const std::string& name, float length, WrapMode wrap) {
  if (AnimationState* s = State(name)) {
    s->length = length;
    s->wrap = wrap;
    return *s;
  }
  AnimationState s;
  s.name = name;
  s.length = length;
  s.wrap = wrap;
  clips.push_back(std::move(s));
  return clips.back();
}

// A configured name is returned even if no clip has it. The fallback covers only an empty name,
// and the result is empty when there are no clips.
std::string Animation::DefaultClip() const {
  if (!clip.empty() || clips.empty()) return clip;
  return clips.front().name;
}

// Logs a miss for the callers that act on a clip; IsPlaying and Length use State and answer
// quietly.
AnimationState* Animation::Find(const std::string& name, const char* what) {
  AnimationState* s = State(name);
  if (!s)
    GetEngine().GetLog().Warning(std::string(what) + ": the animation of \"" + Object().Path() + "\" has no clip \"" +
                                 name + "\"");
  return s;
}

namespace {
uint64_t PlayingBit(size_t index) { return uint64_t{1} << std::min<size_t>(index, 63); }
}  // namespace

void Animation::Start(AnimationState& s) {
  // The index comes from pointer distance, so `s` must be an element of `clips`, not a copy.
  playingMask_ |= PlayingBit(static_cast<size_t>(&s - clips.data()));
  // A clip already playing keeps its old start frame, so playing it again in mid-run does not cost
  // it a frame of movement.
  if (!s.playing_) {
    s.playing_ = true;
    s.startFrame_ = GetTime().frameCount;
  }
}

// The fade target is left as it was, possibly 0 after a fade-out; Play and CrossFade both set it
// to 1 when they start a clip.
void Animation::Halt(AnimationState& s) {
  s.playing_ = false;
  s.weight_ = 0.0f;
  s.fadeRate_ = 0.0f;
  s.time = 0.0;
}

bool Animation::Play(const std::string& name) {
  AnimationState* target = Find(name, "Play");
  // Returning before the loop leaves the current clips running when the name is unknown.
  if (!target) return false;
  for (auto& s : clips)
    if (&s != target && s.playing_) Halt(s);
  Start(*target);
  target->weight_ = 1.0f;
  target->fadeTarget_ = 1.0f;
  target->fadeRate_ = 0.0f;
  return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
  // Also keeps a zero length out of the division below.
  if (fadeLength <= 0.0f) return Play(name);
  AnimationState* target = Find(name, "CrossFade");
  if (!target) return false;
  // A fade of 0.25 s gives a rate of 4 per second, so a frame of 0.05 s moves the weight by 0.2.
  float rate = 1.0f / fadeLength;
  for (auto& s : clips)
    if (&s != target && s.playing_) {
      s.fadeTarget_ = 0.0f;
      s.fadeRate_ = rate;
    }
  Start(*target);
  target->fadeTarget_ = 1.0f;
  target->fadeRate_ = target->weight_ < 1.0f ? rate : 0.0f;
  return true;
}

void Animation::Stop() {
  for (auto& s : clips) Halt(s);
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = Find(name, "Stop")) Halt(*s);
}

void Animation::Rewind() {
  for (auto& s : clips) s.time = 0.0;
}

void Animation::Rewind(const std::string& name) {
  if (AnimationState* s = Find(name, "Rewind")) s->time = 0.0;
}

// Reads the flags, since the mask can still hold bits of clips halted after the last frame step.
bool Animation::IsPlaying() const {
  return std::any_of(clips.begin(), clips.end(), [](const AnimationState& s) { return s.playing_; });
}

bool Animation::IsPlaying(const std::string& name) const {
  const AnimationState* s = State(name);
  return s && s->playing_;
}

float Animation::Length(const std::string& name) const {
  const AnimationState* s = State(name);
  return s ? s->length : 0.0f;
}

void Animation::Created() {
  for (auto& e : events)
    if (!State(e.clip))
      GetEngine().GetLog().Error("Animation of \"" + Object().Path() + "\": an event names no clip of it (\"" + e.clip +
                                 "\")");
  if (!clip.empty() && !State(clip))
    GetEngine().GetLog().Error("Animation of \"" + Object().Path() + "\": no default clip \"" + clip + "\"");
}

void Animation::Activated() {
  if (playOnActivate && !DefaultClip().empty()) Play();
}

void Animation::Frame() {
  if (playingMask_ == 0) return;
  const Time& t = GetTime();
  double dt = useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  std::vector<Binding> due;
  // The clips in order, as a walk over all of them would take them.
  const size_t n = clips.size();
  // Bits are taken lowest first. Bit 63 leads to a walk over clips 63 to n - 1, so with 70 clips
  // it covers 63 to 69.
  uint64_t left = playingMask_, still = 0;
  while (left != 0) {
    const size_t i = static_cast<size_t>(std::countr_zero(left));
    left &= left - 1;
    const size_t end = i < 63 ? std::min(i + 1, n) : n;
    for (size_t k = i; k < end; ++k) {
      AnimationState& s = clips[k];
      if (s.playing_ && s.startFrame_ != t.frameCount) Advance(s, dt, due);
      if (s.playing_) still |= PlayingBit(k);
    }
  }
  // Stored before the bindings run, so that the bit of a clip they start is not overwritten.
  playingMask_ = still;
  // Called after every clip has moved, since a bound operation may play or stop this animation.
  for (auto& b : due) b.Invoke();
}

void Animation::Advance(AnimationState& s, double dt, std::vector<Binding>& due) const {
  // The fade runs even at speed 0. The min and max stop the weight exactly on its target, which
  // the equality tests rely on.
  if (s.fadeRate_ > 0.0f) {
    float step = static_cast<float>(dt) * s.fadeRate_;
    s.weight_ = s.fadeTarget_ > s.weight_ ? std::min(s.fadeTarget_, s.weight_ + step)
                                          : std::max(s.fadeTarget_, s.weight_ - step);
    if (s.weight_ == s.fadeTarget_) s.fadeRate_ = 0.0f;
  }
  double delta = dt * s.speed;
  double length = s.length;
  if (delta != 0.0) {
    bool forward = delta > 0.0;
    double from = s.time;
    double to = from + delta;
    if (s.wrap == WrapMode::Loop) {
      if (length > 0.0) {
        // Work on the unwrapped line so that a long frame passes an event once per lap.
        double lap = std::floor(from / length) * length;
        from -= lap;
        to -= lap;
        CollectEvents(s, from, to, false, due);
        // With length 1, a step from 0.9 to 1.2 leaves 0.2, and a backward step from 0.1 to -0.2
        // leaves 0.8, because floor rounds down.
        s.time = to - std::floor(to / length) * length;
      } else {
        s.time = 0.0;
      }
    } else {
      double end = forward ? length : 0.0;
      bool pastEnd = forward ? to >= end : to <= end;
      bool alreadyThere = forward ? from >= end : from <= end;
      if (!pastEnd) {
        CollectEvents(s, from, to, false, due);
        s.time = to;
      } else {
        // A clip already resting on its end, as with clampForever, collects nothing, so the end
        // event does not repeat every frame.
        if (!alreadyThere) CollectEvents(s, from, end, true, due);
        s.time = end;
        if (s.wrap == WrapMode::Once) {
          Halt(s);
        } else if (s.wrap == WrapMode::Clamp) {
          // Halt would reset the time that clamp has to hold, so only the playing state is
          // cleared.
          s.playing_ = false;
          s.weight_ = 0.0f;
          s.fadeRate_ = 0.0f;
        }
      }
    }
  }
  // Ends a finished fade-out; until then the clip goes on moving and firing events.
  if (s.playing_ && s.fadeTarget_ == 0.0f && s.weight_ == 0.0f) Halt(s);
}

void Animation::CollectEvents(const AnimationState& s, double from, double to, bool closed,
                              std::vector<Binding>& due) const {
  double length = s.length;
  bool forward = to >= from;
  double lo = std::min(from, to), hi = std::max(from, to);
  for (auto& e : events) {
    if (e.clip != s.name) continue;
    double at = e.normalizedTime * length;
    // Each pass over the event's point, at clip time at + k × length (k = 0 unless looping).
    double kFirst = 0.0, kLast = 0.0;
    if (s.wrap == WrapMode::Loop && length > 0.0) {
      // The laps tried reach past the step on both sides, and the test below picks the points.
      // With length 1, a point at 0.5 and a step from 0.4 to 1.6, laps -2 to 3 are tried and 0.5
      // and 1.5 fire.
      kFirst = std::floor((lo - at) / length) - 1.0;
      kLast = std::ceil((hi - at) / length) + 1.0;
    }
    // An integer count of passes, capped: a clip shorter than a frame, or a time far beyond its
    // length, cannot hold the frame in this loop (a float counter stops moving past 2^53).
    const double span = kLast - kFirst;
    const int passes = span >= 0.0 && span <= kMaxPassesPerFrame ? static_cast<int>(span) : kMaxPassesPerFrame;
    for (int i = 0; i <= passes; ++i) {
      const double x = at + (kFirst + i) * length;
      // The starting point belongs to this pass, the far end to the next unless the clip ends there.
      bool inside =
          forward ? (x >= lo && (x < hi || (closed && x <= hi))) : (x <= hi && (x > lo || (closed && x >= lo)));
      // Within a clip the calls follow the order of the event list, not the order of time.
      if (inside) due.push_back(e.binding);
    }
  }
}

void Animation::PlayNamed(const std::string& name) { Play(name.empty() ? DefaultClip() : name); }

void Animation::StopNamed(const std::string& name) {
  if (name.empty())
    Stop();
  else
    Stop(name);
}

void Animation::RewindNamed(const std::string& name) {
  if (name.empty())
    Rewind();
  else
    Rewind(name);
}

// The bound operations go through the Named versions, where an empty argument means the default
// clip or, for stop and rewind, every clip.
void Animation::Reflect(TypeBuilder<Animation>& b) {
  b.Field("clip", &Animation::clip)
      .Field("clips", &Animation::clips)
      .Field("events", &Animation::events)
      .Field("playOnActivate", &Animation::playOnActivate)
      .Field("useUnscaledTime", &Animation::useUnscaledTime)
      .Op("Play", &Animation::PlayNamed)
      .Op("CrossFade", &Animation::CrossFadeNamed)
      .Op("Stop", &Animation::StopNamed)
      .Op("Rewind", &Animation::RewindNamed);
}

}  // namespace hedgerow
