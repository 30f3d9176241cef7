#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class FPSPlayer;

// On a second collider of the player: damage applied to it goes on to the player through
// FpsRules::RelayDamage (by default FPSPlayer::ApplyDamage with no attacker and not melee). On its
// first frame it finds the player through the main camera's CameraController, else in its parents.
class DamageRelay : public Component {
 public:
  Ref<FPSPlayer> player;
  float lastDamage = 0.0f;

  void ApplyDamage(float damage);
  FPSPlayer* Player();

  void FirstFrame() override;

  static void Reflect(TypeBuilder<DamageRelay>& b);

 private:
  void Resolve();
};

}  // namespace hedgerow
