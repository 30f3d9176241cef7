#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace hedgerow {

// A self-contained mover: drives the CharacterMover on its object from the input axes
// "Horizontal" and "Vertical" and the button "Jump", with its own gravity. One scene.
class DI_Controller : public Component {
 public:
  float speed = 6.0f;
  float jumpSpeed = 8.0f;
  float gravity = 20.0f;
  Vec3 moveDirection{0.0f};

  void Frame() override;

  static void Reflect(TypeBuilder<DI_Controller>& b);
};

}  // namespace hedgerow
