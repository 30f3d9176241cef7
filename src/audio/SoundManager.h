#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// Shop and result sounds of a scene. Unlike AudioManager it never reads the sound settings.
// Fields live one scene.
class SoundManager : public Component {
 public:
  static inline Ref<SoundManager> Instance;  // process-wide; reads empty once its scene is gone
  Ref<AudioSource> _audioSource;
  AudioClip _levelCompleteSound;
  AudioClip _levelFailSound;
  std::vector<AudioClip> _gameplaySounds;
  AudioClip _buttonClickSound;
  AudioClip _objectiveAchieved;
  AudioClip _maxedOutClip;

  void Created() override;

  void Play_ButtonClick_Sound();
  void Play_LevelComplete_Sound();
  void Play_LevelFailed_Sound();
  // The last clip of the list is never drawn (with one clip, that clip plays).
  void Play_Gameplay_Sound();
  void Pause_Resume_GameplaySounds(bool isPaused);
  void Objective_Achieved();
  void Play_MaxedOutClip();

  static void Reflect(TypeBuilder<SoundManager>& b);

 private:
  void PlayOnce(const AudioClip& clip);
  void PlayAsClip(const AudioClip& clip);
};

}  // namespace hedgerow
