#pragma once
#include <cstdint>

namespace hedgerow {

// The engine's stepped clock. Never read from the wall.
struct Time {
  double realTime = 0.0;           // seconds since start, whatever the time scale
  double gameTime = 0.0;           // scaled seconds since start
  double deltaTime = 0.0;          // scaled seconds of this frame (the fixed step inside physics steps)
  double unscaledDeltaTime = 0.0;  // real seconds of this frame
  double smoothDeltaTime = 0.0;    // deltaTime smoothed over recent frames
  double timeScale = 1.0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0.0;          // game time of the last physics step
  double levelLoadGameTime = 0.0;  // game time when the active scene was loaded
  uint64_t frameCount = 0;
  bool inPhysicsStep = false;

  double TimeSinceLevelLoad() const { return gameTime - levelLoadGameTime; }
};

}  // namespace hedgerow
