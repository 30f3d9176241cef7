/*
 * Turns the player's input for the frame into a stance, a speed and one movement. Frame first
 * settles the state fields that others read, then builds a horizontal velocity from the camera's
 * direction, and last moves the body and takes `grounded` and `velocity` from the result. The
 * vertical speed is carried from frame to frame, which is what makes jumps and falls build up.
 */
#include "platform/fps/CharacterWalker.h"

#include <algorithm>

#include "platform/fps/FPSPlayer.h"
#include "platform/physics/CharacterMover.h"

namespace hedgerow {

namespace {
constexpr float kMoveThreshold = 0.1f;  // stick input below this counts as standing still
constexpr float kGroundStick = 1.0f;    // keeps a grounded mover pressed to slopes and steps
}  // namespace

void CharacterWalker::FirstFrame() {
  if (!player) player = GetComponent<FPSPlayer>();
}

// Clears the motion and disables the component; the stance fields and `grounded` keep their last
// values.
void CharacterWalker::Stop() {
  velocity = Vec3(0.0f);
  verticalSpeed_ = 0.0f;
  moving = sprintActive = canRun = proneMove = false;
  inputX = inputY = 0.0f;
  SetEnabled(false);
}

void CharacterWalker::Frame() {
  FPSPlayer* p = player.Get();
  if (!p || p->dead) return;
  const double dt = GetTime().deltaTime;
  // With no time passing, as at a time scale of 0, the state of the last moving frame stands.
  if (dt <= 0.0) return;
  const FpsInput& in = p->input;

  inputX = std::clamp(in.moveX, -1.0f, 1.0f);
  inputY = std::clamp(in.moveY, -1.0f, 1.0f);
  prone = in.proneHold;
  // Prone wins when both are held, so the two are not true together.
  crouched = !prone && in.crouchHold;
  Vec2 stick(inputX, inputY);
  // Only shortens: (1, 1) becomes about (0.71, 0.71), so diagonals are no faster, while half a
  // push still gives half speed.
  if (glm::length(stick) > 1.0f) stick = glm::normalize(stick);
  moving = glm::length(stick) > kMoveThreshold;
  // `grounded` here is the outcome of the previous frame's move.
  canRun = in.sprintHold && inputY > kMoveThreshold && !crouched && !prone && !p->zoomed && grounded;
  sprintActive = canRun && moving;
  proneMove = prone && moving;

  float speed = walkSpeed;
  if (prone)
    speed = proneSpeed;
  else if (crouched)
    speed = crouchSpeed;
  else if (sprintActive)
    speed = sprintSpeed;

  // Walk where the camera looks, flattened onto the ground.
  GameObject* cam = p->Camera();
  Vec3 forward = cam ? cam->Forward() : Object().Forward();
  forward.y = 0.0f;
  // A camera looking straight up or down leaves nothing after flattening; the body's forward
  // stands in, then +Z, so that normalize does not divide by zero.
  if (glm::length(forward) < 1e-4f) forward = Object().Forward();
  forward.y = 0.0f;
  forward = glm::length(forward) < 1e-4f ? Vec3(0, 0, 1) : glm::normalize(forward);
  Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
  Vec3 horizontal = (right * stick.x + forward * stick.y) * speed;

  auto* mover = GetComponent<CharacterMover>();
  if (mover) {
    mover->SetHeight(prone ? proneHeight : crouched ? crouchHeight : standHeight);
    // At the defaults a jump peaks after about 5 / 20 = 0.25 s, near 5² / (2 · 20) = 0.6 units up.
    if (grounded && in.jumpPress && !crouched && !prone) verticalSpeed_ = jumpSpeed;
    verticalSpeed_ -= gravity * static_cast<float>(dt);
    Vec3 motion = (horizontal + Vec3(0, verticalSpeed_, 0)) * static_cast<float>(dt);
    uint32_t flags = mover->Move(motion);
    grounded = mover->IsGrounded();
    // Without this reset gravity would add up while standing, and stepping off a ledge would start
    // at a high falling speed.
    if (grounded && verticalSpeed_ < 0.0f) verticalSpeed_ = -kGroundStick;
    // A ceiling ends the rise at once; otherwise the body would hang there until gravity used up
    // the jump.
    if ((flags & Collided::Above) && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
    velocity = mover->Velocity();
  } else {
    // There is no gravity or jumping on this path, so the body counts as grounded.
    grounded = true;
    Object().SetPosition(Object().Position() + horizontal * static_cast<float>(dt));
    velocity = horizontal;
  }
}

void CharacterWalker::Reflect(TypeBuilder<CharacterWalker>& b) {
  b.Field("walkSpeed", &CharacterWalker::walkSpeed)
      .Field("sprintSpeed", &CharacterWalker::sprintSpeed)
      .Field("crouchSpeed", &CharacterWalker::crouchSpeed)
      .Field("proneSpeed", &CharacterWalker::proneSpeed)
      .Field("jumpSpeed", &CharacterWalker::jumpSpeed)
      .Field("gravity", &CharacterWalker::gravity)
      .Field("standHeight", &CharacterWalker::standHeight)
      .Field("crouchHeight", &CharacterWalker::crouchHeight)
      .Field("proneHeight", &CharacterWalker::proneHeight)
      .Field("grounded", &CharacterWalker::grounded)
      .Field("sprintActive", &CharacterWalker::sprintActive)
      .Field("canRun", &CharacterWalker::canRun)
      .Field("crouched", &CharacterWalker::crouched)
      .Field("prone", &CharacterWalker::prone)
      .Field("proneMove", &CharacterWalker::proneMove)
      .Field("moving", &CharacterWalker::moving)
      .Field("hideWeapon", &CharacterWalker::hideWeapon)
      .Field("holdingObject", &CharacterWalker::holdingObject)
      .Field("inputX", &CharacterWalker::inputX)
      .Field("inputY", &CharacterWalker::inputY)
      .Field("velocity", &CharacterWalker::velocity)
      .Field("player", &CharacterWalker::player);
}

}  // namespace hedgerow
