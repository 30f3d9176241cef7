/*
 * Plays button, result and gameplay sounds through one shared source. Short sounds go through
 * PlayOnce and leave the source's clip alone; result sounds and gameplay sounds replace it. Pause
 * and resume therefore act on whichever clip was set last. Every playing path does nothing while
 * the source is unset.
 */
#include "audio/SoundManager.h"

#include "platform/engine/Engine.h"

namespace hedgerow {

void SoundManager::Created() { Instance = this; }

void SoundManager::PlayOnce(const AudioClip& clip) {
  if (_audioSource) _audioSource->PlayOneShot(clip);
}

// Stops the source first, so a result sound cuts off the gameplay sound that was using it.
void SoundManager::PlayAsClip(const AudioClip& clip) {
  if (!_audioSource) return;
  _audioSource->Stop();
  _audioSource->clip = clip;
  _audioSource->Play();
}

void SoundManager::Play_ButtonClick_Sound() { PlayOnce(_buttonClickSound); }
void SoundManager::Play_LevelComplete_Sound() { PlayAsClip(_levelCompleteSound); }
void SoundManager::Play_LevelFailed_Sound() { PlayAsClip(_levelFailSound); }

void SoundManager::Play_Gameplay_Sound() {
  // An empty list has nothing to draw from.
  if (!_audioSource || _gameplaySounds.empty()) return;
  // Upper bound exclusive, so index size - 1 never comes up; a range of one gives index 0.
  int i = GetEngine().GetRandom().Range(0, static_cast<int>(_gameplaySounds.size()) - 1);
  // This clip stays on the source until PlayAsClip or another draw replaces it.
  _audioSource->clip = _gameplaySounds[i];
  _audioSource->Play();
}

// False calls Play even if nothing was paused before, and it plays the source's current clip,
// which may be a result sound.
void SoundManager::Pause_Resume_GameplaySounds(bool isPaused) {
  if (!_audioSource) return;
  if (isPaused)
    _audioSource->Pause();
  else
    _audioSource->Play();
}

void SoundManager::Objective_Achieved() { PlayOnce(_objectiveAchieved); }
void SoundManager::Play_MaxedOutClip() { PlayOnce(_maxedOutClip); }

// Pause_Resume_GameplaySounds is the one operation here with an argument: a binding has to supply
// isPaused.
void SoundManager::Reflect(TypeBuilder<SoundManager>& b) {
  b.Field("_audioSource", &SoundManager::_audioSource)
      .Field("_levelCompleteSound", &SoundManager::_levelCompleteSound)
      .Field("_levelFailSound", &SoundManager::_levelFailSound)
      .Field("_gameplaySounds", &SoundManager::_gameplaySounds)
      .Field("_buttonClickSound", &SoundManager::_buttonClickSound)
      .Field("_objectiveAchieved", &SoundManager::_objectiveAchieved)
      .Field("_maxedOutClip", &SoundManager::_maxedOutClip)
      .Op("Play_ButtonClick_Sound", &SoundManager::Play_ButtonClick_Sound)
      .Op("Play_LevelComplete_Sound", &SoundManager::Play_LevelComplete_Sound)
      .Op("Play_LevelFailed_Sound", &SoundManager::Play_LevelFailed_Sound)
      .Op("Play_Gameplay_Sound", &SoundManager::Play_Gameplay_Sound)
      .Op("Pause_Resume_GameplaySounds", &SoundManager::Pause_Resume_GameplaySounds)
      .Op("Objective_Achieved", &SoundManager::Objective_Achieved)
      .Op("Play_MaxedOutClip", &SoundManager::Play_MaxedOutClip);
}

}  // namespace hedgerow
