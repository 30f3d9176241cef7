#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/AnimationState.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// A player of named clips, one at a time or cross-fading between two. Nothing is drawn: each clip
// keeps its time, which advances every frame by the frame's game time × its speed (real time with
// `useUnscaledTime`) and is wrapped at the ends by its wrap mode. A clip started during a frame
// starts moving in the next one, whichever component started it.
class Animation : public Component {
  // Clip i may be playing only if bit min(i, 63) is set (the last bit stands for every clip from the
  // 64th on): a frame looks at those clips alone, so an idle animation costs it no look at its clips.
  // Set when a clip starts, cleared by the frame that finds the clips stopped.
  uint64_t playingMask_ = 0;

 public:
  std::string clip;  // the default clip; empty: the first of `clips`
  // Beside the component (see ObjectAllocator): a frame looks at the playing ones.
  std::vector<AnimationState, ObjectAllocator<AnimationState>> clips;
  std::vector<AnimationEvent> events;
  bool playOnActivate = false;  // play the default clip whenever the component becomes active
  bool useUnscaledTime = false;

  // Plays the clip from where its time stands and stops every other clip. An unknown name is
  // logged and returns false.
  bool Play(const std::string& name);
  bool Play() { return Play(DefaultClip()); }
  // Fades the clip in and every other playing clip out over `fadeLength` seconds.
  bool CrossFade(const std::string& name, float fadeLength = 0.3f);
  // Stopping a clip rewinds it.
  void Stop();
  void Stop(const std::string& name);
  void Rewind();
  void Rewind(const std::string& name);
  bool IsPlaying() const;
  bool IsPlaying(const std::string& name) const;
  float Length(const std::string& name) const;  // 0 for an unknown clip

  // Pointers stay valid until a clip is added.
  AnimationState* State(const std::string& name);
  const AnimationState* State(const std::string& name) const;
  AnimationState& AddClip(const std::string& name, float length, WrapMode wrap = WrapMode::Once);
  std::string DefaultClip() const;

  void Created() override;
  void Activated() override;
  void Frame() override;

  static void Reflect(TypeBuilder<Animation>& b);

 private:
  void PlayNamed(const std::string& name);  // for bindings: "" plays the default clip
  void CrossFadeNamed(const std::string& name) { CrossFade(name.empty() ? DefaultClip() : name); }
  void StopNamed(const std::string& name);
  void RewindNamed(const std::string& name);
  AnimationState* Find(const std::string& name, const char* what);
  void Start(AnimationState& s);
  static void Halt(AnimationState& s);
  void Advance(AnimationState& s, double dt, std::vector<Binding>& due) const;
  // Events of the clip at clip times in [from, to] going forwards, or [to, from] going backwards;
  // the far end is included only when `closed`.
  void CollectEvents(const AnimationState& s, double from, double to, bool closed, std::vector<Binding>& due) const;
};

}  // namespace hedgerow
