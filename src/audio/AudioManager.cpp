/*
 * Plays background music, one-shot effects and repeating ambience, governed by two settings kept
 * in the SettingsStore. FirstFrame fills in missing settings, picks the source and sets the
 * buttons; the press handlers later write the settings and swap the buttons. SoundOn and MusicOn
 * read the store afresh on each call, so a press affects the next sound without any further step.
 * Music and one-shots share audioSource: music occupies its clip, while effects go through
 * PlayOneShot and leave that clip alone.
 */
#include "audio/AudioManager.h"

#include "core/Constants.h"
#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

namespace {
// These values are written to the persistent store, so changing them would alter the meaning of
// settings already saved.
constexpr int kOn = 1;
constexpr int kOff = 0;
constexpr double kRandomSoundsDelay = 1.0;  // seconds of game time
constexpr double kRandomSoundsRate = 12.0;

// Anything but 1 counts as off, including a key never written.
bool IsOn(const SettingsStore& store, const std::string& key, int absent) { return store.GetInt(key, absent) == kOn; }
}  // namespace

// The latest manager created takes over Instance from an earlier one.
void AudioManager::Created() { Instance = this; }

// The defaults must be stored before the buttons and the ambience test read them: an empty store
// becomes 1 and 1, so both "on" buttons show. Background music is not started here; PlayBgSound
// has to be called for that.
void AudioManager::FirstFrame() {
  SettingsStore& store = GetEngine().Store();
  // Only "soundPref" is tested: a store holding it without "musicPref" keeps music off.
  if (!store.HasKey(Constants::soundPref)) {
    store.SetInt(Constants::soundPref, kOn);
    store.SetInt(Constants::musicPref, kOn);
  }
  // A source on the same object replaces the one set in the scene; without one, the scene's
  // reference stays.
  if (auto* own = GetComponent<AudioSource>()) audioSource = own;
  if (soundOnButton && soundOffButton) ShowButtons(soundOnButton, soundOffButton, SoundOn());
  if (musicOnButton && musicOffButton) ShowButtons(musicOnButton, musicOffButton, MusicOn());
  // Decided once: turning the sound off later does not stop the ambience, music off at start keeps it out.
  if (playRandomSound && audioSource && MusicOn())
    InvokeRepeating("playRandomSounds", kRandomSoundsDelay, kRandomSoundsRate);
}

bool AudioManager::SoundOn() const {
  return IsOn(GetEngine().Store(), Constants::soundPref, SettingsKeys::soundPref.absent);
}

bool AudioManager::MusicOn() const {
  return IsOn(GetEngine().Store(), Constants::musicPref, SettingsKeys::musicPref.absent);
}

// Returns before touching the source when music is off, so the clip may still be unset when music
// is turned on later.
void AudioManager::PlayBgSound() {
  if (!audioSource || !MusicOn() || bgSound.Empty()) return;
  audioSource->clip = bgSound;
  audioSource->Play();
}

// Reads no setting, because MusicOnPress has already stored "off" by the time it calls this.
void AudioManager::StopBgMusic() {
  if (audioSource) audioSource->Stop();
}

void AudioManager::ResumeBgMusic() {
  if (!audioSource || !MusicOn()) return;
  // Assigned again because PlayBgSound may have returned early with music off, leaving the source
  // without this clip.
  audioSource->clip = bgSound;
  audioSource->Play();
}

void AudioManager::PlayOneShotSound(const AudioClip& clip) {
  if (audioSource && SoundOn()) audioSource->PlayOneShot(clip);
}

void AudioManager::PlayButtonSound() {
  if (audioSource && SoundOn()) audioSource->PlayOneShot(buttonSound);
}

// The counter has its own source and plays the clip set there, yet the call also needs audioSource
// to be present.
void AudioManager::PlayCounterSound() {
  if (!audioSource || !counter_AudioSource || !SoundOn()) return;
  counter_AudioSource->Play();
}

void AudioManager::PlayMonsterSounds() {
  // An empty list has nothing to draw from.
  if (!audioSource || !SoundOn() || monsterSounds.empty()) return;
  // The upper bound is exclusive: three clips give Range(0, 3), so i is 0, 1 or 2.
  int i = GetEngine().GetRandom().Range(0, static_cast<int>(monsterSounds.size()));
  audioSource->PlayOneShot(monsterSounds[i]);
}

// Shared gate for the single-clip effects below. A clip the scene left empty is skipped silently.
void AudioManager::PlayEffect(const AudioClip& clip) {
  if (audioSource && SoundOn() && !clip.Empty()) audioSource->PlayOneShot(clip);
}

void AudioManager::PlayGlassBreakSound() { PlayEffect(glassBreakSound); }
void AudioManager::PlayCoinPickUpSound() { PlayEffect(coinPickUpSound); }
void AudioManager::PlaySoldierDieSound() { PlayEffect(soldierDieSound); }

void AudioManager::PlayRocketFireSounds() { PlayEffect(rocketFireSound); }

// FirstFrame schedules this by its text name, which must stay equal to the Op name in Reflect.
void AudioManager::playRandomSounds() {
  // Ambience ignores the sound setting by design; an empty list has nothing to draw from.
  if (!audioSource || randomSounds.empty()) return;
  int i = GetEngine().GetRandom().Range(0, static_cast<int>(randomSounds.size()));
  audioSource->PlayOneShot(randomSounds[i]);
}

// Exactly one of the pair is active afterwards when both exist. Each is checked by itself, so a
// press still works in a scene with one button, whereas FirstFrame asks for both.
void AudioManager::ShowButtons(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn) {
  if (on) on->SetActive(isOn);
  if (off) off->SetActive(!isOn);
}

// Turns sound on, despite the similar name of SoundOnPress, which turns it off.
void AudioManager::SoundOfPress() {
  ShowButtons(soundOnButton, soundOffButton, true);
  GetEngine().Store().SetInt(Constants::soundPref, kOn);
}

// Turns sound off. Only later effects are held back; nothing already playing is stopped here.
void AudioManager::SoundOnPress() {
  ShowButtons(soundOnButton, soundOffButton, false);
  GetEngine().Store().SetInt(Constants::soundPref, kOff);
}

void AudioManager::MusicOfPress() {
  ShowButtons(musicOnButton, musicOffButton, true);
  // Must be stored before ResumeBgMusic, which asks MusicOn and would return at once on the old
  // value.
  GetEngine().Store().SetInt(Constants::musicPref, kOn);
  ResumeBgMusic();
}

// Turns music off and, unlike the sound switch, also silences the source straight away.
void AudioManager::MusicOnPress() {
  ShowButtons(musicOnButton, musicOffButton, false);
  GetEngine().Store().SetInt(Constants::musicPref, kOff);
  StopBgMusic();
}

// The texts are the names scene data uses, so renaming a member does not require changing its
// text. PlayOneShotSound is bound to the variant that takes a clip name, since a binding passes
// text and not an AudioClip.
void AudioManager::Reflect(TypeBuilder<AudioManager>& b) {
  b.Field("counter_AudioSource", &AudioManager::counter_AudioSource)
      .Field("audioSource", &AudioManager::audioSource)
      .Field("bgSound", &AudioManager::bgSound)
      .Field("buttonSound", &AudioManager::buttonSound)
      .Field("levelCompleteSound", &AudioManager::levelCompleteSound)
      .Field("LevelFailSound", &AudioManager::LevelFailSound)
      .Field("sirenClip", &AudioManager::sirenClip)
      .Field("soundOnButton", &AudioManager::soundOnButton)
      .Field("soundOffButton", &AudioManager::soundOffButton)
      .Field("musicOnButton", &AudioManager::musicOnButton)
      .Field("musicOffButton", &AudioManager::musicOffButton)
      .Field("monsterSounds", &AudioManager::monsterSounds)
      .Field("playRandomSound", &AudioManager::playRandomSound)
      .Field("randomSounds", &AudioManager::randomSounds)
      .Field("spareClip1", &AudioManager::spareClip1)
      .Field("spareClip2", &AudioManager::spareClip2)
      .Field("spareClip3", &AudioManager::spareClip3)
      .Field("glassBreakSound", &AudioManager::glassBreakSound)
      .Field("coinPickUpSound", &AudioManager::coinPickUpSound)
      .Field("soldierDieSound", &AudioManager::soldierDieSound)
      .Field("rocketFireSound", &AudioManager::rocketFireSound)
      .Op("PlayBgSound", &AudioManager::PlayBgSound)
      .Op("StopBgMusic", &AudioManager::StopBgMusic)
      .Op("ResumeBgMusic", &AudioManager::ResumeBgMusic)
      .Op("PlayOneShotSound", &AudioManager::PlayOneShotSoundNamed)
      .Op("PlayButtonSound", &AudioManager::PlayButtonSound)
      .Op("PlayCounterSound", &AudioManager::PlayCounterSound)
      .Op("PlayMonsterSounds", &AudioManager::PlayMonsterSounds)
      .Op("PlayGlassBreakSound", &AudioManager::PlayGlassBreakSound)
      .Op("PlayCoinPickUpSound", &AudioManager::PlayCoinPickUpSound)
      .Op("PlaySoldierDieSound", &AudioManager::PlaySoldierDieSound)
      .Op("PlayRocketFireSounds", &AudioManager::PlayRocketFireSounds)
      .Op("playRandomSounds", &AudioManager::playRandomSounds)
      .Op("SoundOfPress", &AudioManager::SoundOfPress)
      .Op("SoundOnPress", &AudioManager::SoundOnPress)
      .Op("MusicOfPress", &AudioManager::MusicOfPress)
      .Op("MusicOnPress", &AudioManager::MusicOnPress);
}

}  // namespace hedgerow
