/*
 * Passes a source's calls on to the Audio system, which holds the playing state; the component
 * itself keeps only settings. Starts are checked here for a clip and an active source, while
 * stopping, pausing and seeking go straight through.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"

namespace hedgerow {

Audio& AudioSource::System() const { return GetEngine().System<Audio>(); }

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  GetEngine().GetLog().Warning(std::string(what) + " refused: the audio source of \"" + Object().Path() +
                               "\" is inactive or disabled");
  return false;
}

void AudioSource::Play() {
  // An empty clip is passed over silently, unlike in PlayOneShot, so activating a source that has
  // none gives no warning.
  if (clip.Empty() || !CanPlay("Play")) return;
  System().Start(*this, clip, false, 1.0f);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (oneShot.Empty()) {
    GetEngine().GetLog().Warning("PlayOneShot without a clip on \"" + Object().Path() + "\"");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  System().Start(*this, oneShot, true, volumeScale);
}

void AudioSource::Stop() { System().StopSource(*this, true); }
void AudioSource::Pause() { System().PauseSource(*this, true); }
void AudioSource::UnPause() { System().PauseSource(*this, false); }

bool AudioSource::IsPlaying() const {
  const Audio* audio = GetEngine().FindSystem<Audio>();
  const auto* v = audio ? audio->MainVoice(*this) : nullptr;
  return v && !v->paused;
}

// A paused clip still reports its position, though IsPlaying answers false for it.
double AudioSource::Time() const {
  const Audio* audio = GetEngine().FindSystem<Audio>();
  const auto* v = audio ? audio->MainVoice(*this) : nullptr;
  return v ? audio->Position(*v) : 0.0;
}

// Does nothing without an unfinished main clip; the time is not kept for the next Play.
void AudioSource::SetTime(double seconds) { System().SetMainTime(*this, seconds); }

void AudioSource::Activated() {
  // Starts from the beginning, as Deactivated has removed the earlier voices.
  if (playOnActivate) Play();
}

void AudioSource::Deactivated() {
  // Without an audio system there is nothing to stop, hence the null check.
  if (Audio* audio = GetEngine().FindSystem<Audio>()) audio->StopSource(*this, false);
}

// The "PlayOneShot" operation is bound to PlayOneShotNamed, which takes a clip name, because an
// Arg has no kind for a clip.
void AudioSource::Reflect(TypeBuilder<AudioSource>& b) {
  b.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnActivate", &AudioSource::playOnActivate)
      .Field("spatial", &AudioSource::spatial)
      .Field("mute", &AudioSource::mute)
      .Field("followTimeScale", &AudioSource::followTimeScale)
      .Op("Play", &AudioSource::Play)
      .Op("PlayOneShot", &AudioSource::PlayOneShotNamed)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause);
}

}  // namespace hedgerow
