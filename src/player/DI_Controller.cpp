/*
 * Moves the character each frame from the input axes, keeping its velocity in moveDirection
 * between frames; without a CharacterMover nothing happens.
 */
#include "player/DI_Controller.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterMover.h"

namespace hedgerow {

void DI_Controller::Frame() {
  CharacterMover* mover = GetComponent<CharacterMover>();
  if (!mover) return;
  const float dt = static_cast<float>(GetTime().deltaTime);
  // Input replaces the velocity only on the ground; in the air the last one carries on, with
  // gravity added.
  if (mover->IsGrounded()) {
    Input& in = GetEngine().System<Input>();
    moveDirection = Object().TransformDirection(Vec3(in.GetAxis("Horizontal"), 0.0f, in.GetAxis("Vertical"))) * speed;
    if (in.GetButton("Jump")) moveDirection.y = jumpSpeed;
  }
  // Gravity is an acceleration, so dt enters here and again in Move.
  moveDirection.y -= gravity * dt;
  mover->Move(moveDirection * dt);
}

void DI_Controller::Reflect(TypeBuilder<DI_Controller>& b) {
  b.Field("speed", &DI_Controller::speed)
      .Field("jumpSpeed", &DI_Controller::jumpSpeed)
      .Field("gravity", &DI_Controller::gravity)
      .Field("moveDirection", &DI_Controller::moveDirection);
}

}  // namespace hedgerow
