#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// A zone of the free civilian mode that ends the play-through when the player enters it. One scene.
class GameOverTrigger : public Component {
 public:
  void TriggerEnter(Collider& other) override;

  static void Reflect(TypeBuilder<GameOverTrigger>& b);
};

}  // namespace hedgerow
