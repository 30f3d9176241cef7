/*
 * Turns a player's entry into two delayed requests for rocket fire.
 */
#include "audio/playExtraSounds.h"

#include "audio/AudioManager.h"
#include "platform/physics/Collider.h"

namespace hedgerow {

namespace {
constexpr double kFirstDelay = 3.0;  // seconds of game time
constexpr double kSecondDelay = 5.0;
}  // namespace

void playExtraSounds::TriggerEnter(Collider& other) {
  if (!other.Object().CompareTag("Player")) return;
  // Both calls are set on entry, for 3 and 5 seconds later; walking out again does not cancel them
  // here.
  Invoke("PlayRocketFireSounds", kFirstDelay);
  Invoke("PlayRocketFireSounds", kSecondDelay);
}

void playExtraSounds::PlayRocketFireSounds() {
  // The manager may be gone by then.
  if (AudioManager::Instance) AudioManager::Instance->PlayRocketFireSounds();
}

}  // namespace hedgerow
