#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class AudioSource;
class Rigidbody;

// The coin a dead zombie or civilian drops: it jumps up when it appears, and the player (or the
// bike) that touches it collects it, which shows the HUD's coin animation. Collected coins are not
// stored. One scene.
class Coin : public Component {
 public:
  float force = 0.0f;  // upward push, scaled by the physics step

  void FirstFrame() override;
  void ContactEnter(const Contact& contact) override;

  static void Reflect(TypeBuilder<Coin>& b);

 private:
  Ref<Rigidbody> body_;
  Ref<AudioSource> audio_;
};

}  // namespace hedgerow
