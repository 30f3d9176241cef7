#pragma once
#include <string>

namespace hedgerow::runner {

class Runner;

// The player's hands at the screen for the runner's aim, shoot and fight commands: the look pad is
// pushed towards a target frame by frame until the view rests on it, and shots go through the
// on-screen fire control; nothing here touches the game's state directly.
void AddAimingCommands(Runner& runner);

}  // namespace hedgerow::runner
