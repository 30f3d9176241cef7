#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// The scene's music and common effects, one per scene (menu and gameplay), reached through
// Instance. Honours the two player settings: effects play only while "soundPref" is 1, music
// only while "musicPref" is 1. Drives the four on/off buttons of those settings.
// Fields live one scene; the settings are persistent.
class AudioManager : public Component {
 public:
  Ref<AudioSource> counter_AudioSource;
  Ref<AudioSource> audioSource;  // music and one-shots; taken from the own object on the first frame
  AudioClip bgSound;
  AudioClip buttonSound;
  AudioClip levelCompleteSound;
  AudioClip LevelFailSound;
  AudioClip sirenClip;
  static inline Ref<AudioManager> Instance;  // process-wide; reads empty once its scene is gone
  Ref<GameObject> soundOnButton;
  Ref<GameObject> soundOffButton;
  Ref<GameObject> musicOnButton;
  Ref<GameObject> musicOffButton;
  std::vector<AudioClip> monsterSounds;
  bool playRandomSound = false;
  std::vector<AudioClip> randomSounds;
  // Scene data that no operation plays yet.
  AudioClip spareClip1;
  AudioClip spareClip2;
  AudioClip spareClip3;
  AudioClip glassBreakSound;
  AudioClip coinPickUpSound;
  AudioClip soldierDieSound;
  AudioClip rocketFireSound;  // the distant rocket fire of the rocket-fire zones

  void Created() override;
  void FirstFrame() override;

  void PlayBgSound();
  void StopBgMusic();
  void ResumeBgMusic();
  void PlayOneShotSound(const AudioClip& clip);
  void PlayButtonSound();
  void PlayCounterSound();
  void PlayMonsterSounds();
  void PlayGlassBreakSound();
  void PlayCoinPickUpSound();
  void PlaySoldierDieSound();
  void PlayRocketFireSounds();
  void playRandomSounds();

  void SoundOfPress();
  void SoundOnPress();
  void MusicOfPress();
  void MusicOnPress();

  bool SoundOn() const;
  bool MusicOn() const;

  static void Reflect(TypeBuilder<AudioManager>& b);

 private:
  // Scene bindings name a clip as text.
  void PlayOneShotSoundNamed(const std::string& clipName) { PlayOneShotSound(AudioClip{clipName}); }
  void PlayEffect(const AudioClip& clip);
  void ShowButtons(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn);
};

}  // namespace hedgerow
