#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class Audio;

// A sound emitter on an object: one clip of its own (Play restarts it) plus any number of one-shots
// laid over it. Deactivating or disabling the source, or destroying it, stops everything it plays.
// Its sounds run on real time unless `followTimeScale` is set (see Audio).
class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.0f;  // 0..1; values outside are clamped when the sound is played
  bool loop = false;
  bool playOnActivate = false;  // play `clip` every time the source becomes active and enabled
  bool spatial = false;         // false: heard the same everywhere (2D)
  bool mute = false;            // a muted source still plays, silently
  bool followTimeScale = false;

  // Restarts `clip` from the beginning. Refused, with a warning, while the source is inactive.
  void Play();
  // Plays a clip once over whatever the source plays, without replacing its clip.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
  void PlayOneShotNamed(const std::string& clipName) { PlayOneShot(AudioClip{clipName}); }
  void Stop();
  void Pause();
  void UnPause();
  // The source's own clip is playing: started, not paused, not stopped and, unless looping, with
  // time left. One-shots do not count.
  bool IsPlaying() const;
  // Seconds into the source's own clip (0 when nothing plays); setting it seeks, within the clip.
  double Time() const;
  void SetTime(double seconds);

  void Activated() override;
  void Deactivated() override;

  static void Reflect(TypeBuilder<AudioSource>& b);

 private:
  Audio& System() const;
  bool CanPlay(const char* what) const;
};

}  // namespace hedgerow
