/*
 * Offers scene operations for button, result and gameplay sounds, all on the single source
 * _audioSource. PlayOnce lays a short sound over the current clip, while PlayAsClip and
 * Play_Gameplay_Sound put a new clip on the source. No sound setting is consulted, and a missing
 * source turns each playing operation into a no-op.
 */
#include "audio/_SoundManager.h"

#include "platform/engine/Engine.h"

namespace hedgerow {

// Makes this component the one reached through Instance.
void _SoundManager::Created() { Instance = this; }

void _SoundManager::PlayOnce(const AudioClip& clip) {
  if (_audioSource) _audioSource->PlayOneShot(clip);
}

// The order matters: the old clip is stopped, the new one set, and only then is the source
// started.
void _SoundManager::PlayAsClip(const AudioClip& clip) {
  if (!_audioSource) return;
  _audioSource->Stop();
  _audioSource->clip = clip;
  _audioSource->Play();
}

void _SoundManager::Play_ButtonClick_Sound() { PlayOnce(_buttonClickSound); }
void _SoundManager::Play_LevelComplete_Sound() { PlayAsClip(_levelCompleteSound); }
void _SoundManager::Play_LevelFailed_Sound() { PlayAsClip(_levelFailSound); }

void _SoundManager::Play_Gameplay_Sound() {
  // An empty list has nothing to draw from.
  if (!_audioSource || _gameplaySounds.empty()) return;
  // Upper bound exclusive, so index size - 1 never comes up; a range of one gives index 0.
  int i = GetEngine().GetRandom().Range(0, static_cast<int>(_gameplaySounds.size()) - 1);
  // Overwrites the clip of an earlier result sound, so a later resume plays this one.
  _audioSource->clip = _gameplaySounds[i];
  _audioSource->Play();
}

// Works on the source and not on a particular clip: after Play_LevelComplete_Sound, true pauses
// the level-complete sound.
void _SoundManager::Pause_Resume_GameplaySounds(bool isPaused) {
  if (!_audioSource) return;
  if (isPaused)
    _audioSource->Pause();
  else
    _audioSource->Play();
}

void _SoundManager::Objective_Achieved() { PlayOnce(_objectiveAchieved); }
void _SoundManager::Play_MaxedOutClip() { PlayOnce(_maxedOutClip); }

// Scene data finds fields and operations by these texts, so changing one breaks the scenes that
// use it.
void _SoundManager::Reflect(TypeBuilder<_SoundManager>& b) {
  b.Field("_audioSource", &_SoundManager::_audioSource)
      .Field("_levelCompleteSound", &_SoundManager::_levelCompleteSound)
      .Field("_levelFailSound", &_SoundManager::_levelFailSound)
      .Field("_gameplaySounds", &_SoundManager::_gameplaySounds)
      .Field("_buttonClickSound", &_SoundManager::_buttonClickSound)
      .Field("_objectiveAchieved", &_SoundManager::_objectiveAchieved)
      .Field("_maxedOutClip", &_SoundManager::_maxedOutClip)
      .Op("Play_ButtonClick_Sound", &_SoundManager::Play_ButtonClick_Sound)
      .Op("Play_LevelComplete_Sound", &_SoundManager::Play_LevelComplete_Sound)
      .Op("Play_LevelFailed_Sound", &_SoundManager::Play_LevelFailed_Sound)
      .Op("Play_Gameplay_Sound", &_SoundManager::Play_Gameplay_Sound)
      .Op("Pause_Resume_GameplaySounds", &_SoundManager::Pause_Resume_GameplaySounds)
      .Op("Objective_Achieved", &_SoundManager::Objective_Achieved)
      .Op("Play_MaxedOutClip", &_SoundManager::Play_MaxedOutClip);
}

}  // namespace hedgerow
