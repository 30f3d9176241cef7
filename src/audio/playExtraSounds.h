#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class Collider;

// A trigger zone that asks the AudioManager for the rocket-fire sounds when the player walks in.
class playExtraSounds : public Component {
 public:
  void TriggerEnter(Collider& other) override;
  // Delayed-call target; reaches whichever AudioManager is live when it falls due.
  void PlayRocketFireSounds();

  static void Reflect(TypeBuilder<playExtraSounds>& b) {
    b.Op("PlayRocketFireSounds", &playExtraSounds::PlayRocketFireSounds);
  }
};

}  // namespace hedgerow
