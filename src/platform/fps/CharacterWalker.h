#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class CharacterMover;
class FPSPlayer;

// Moves the player on its CharacterMover from the player's input values: walking, running,
// crouching, lying prone, jumping, with its own gravity. Directions follow the aiming camera's yaw.
// Without a mover the object is moved directly. One scene.
class CharacterWalker : public Component {
 public:
  float walkSpeed = 4.0f;
  float sprintSpeed = 7.0f;
  float crouchSpeed = 2.0f;
  float proneSpeed = 1.0f;
  float jumpSpeed = 5.0f;
  float gravity = 20.0f;
  float standHeight = 2.0f;  // mover heights per stance
  float crouchHeight = 1.2f;
  float proneHeight = 0.6f;

  // State, read by the weapons, the inventory and the game.
  bool grounded = false;
  bool sprintActive = false;  // running right now
  bool canRun = false;        // running is allowed: sprint held, going forward, standing, not zoomed
  bool crouched = false;
  bool prone = false;
  bool proneMove = false;  // moving while prone
  bool moving = false;
  bool hideWeapon = false;  // the weapon is put away (holding an object)
  bool holdingObject = false;
  float inputX = 0.0f;  // the last sideways and forward input
  float inputY = 0.0f;
  Vec3 velocity{0.0f};

  Ref<FPSPlayer> player;  // found on this object when empty

  // Stops the body at once (on death).
  void Stop();

  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<CharacterWalker>& b);

 private:
  float verticalSpeed_ = 0.0f;
};

}  // namespace hedgerow
