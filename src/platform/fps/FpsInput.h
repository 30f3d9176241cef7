#pragma once
#include "platform/engine/FieldTraits.h"

namespace hedgerow {

// The input values the framework acts on, written by the game's input mapping whenever it likes
// (its handlers or its own frame) and read by the walker, the player and the weapons in their
// frames. Held values stay true while the input is down; the framework finds the edges itself.
struct FpsInput {
  float moveX = 0.0f;  // -1 .. 1, right positive
  float moveY = 0.0f;  // -1 .. 1, forward positive
  bool fireHold = false;
  bool reloadPress = false;
  bool zoomHold = false;
  bool jumpPress = false;
  bool crouchHold = false;
  bool proneHold = false;
  bool sprintHold = false;
  bool useHold = false;
  bool grenadeHold = false;

  static void Reflect(TypeBuilder<FpsInput>& b) {
    b.Field("moveX", &FpsInput::moveX)
        .Field("moveY", &FpsInput::moveY)
        .Field("fireHold", &FpsInput::fireHold)
        .Field("reloadPress", &FpsInput::reloadPress)
        .Field("zoomHold", &FpsInput::zoomHold)
        .Field("jumpPress", &FpsInput::jumpPress)
        .Field("crouchHold", &FpsInput::crouchHold)
        .Field("proneHold", &FpsInput::proneHold)
        .Field("sprintHold", &FpsInput::sprintHold)
        .Field("useHold", &FpsInput::useHold)
        .Field("grenadeHold", &FpsInput::grenadeHold);
  }
};

}  // namespace hedgerow
