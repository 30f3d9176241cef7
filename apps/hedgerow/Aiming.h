#pragma once
#include <string>

namespace hedgerow::runner {

class Runner;

// The player's hands at the screen for the runner's aim, shoot, fight, walk and drive commands: the
// look pad (or the vehicle's steering) is pushed towards a target frame by frame, and shots go
// through the on-screen fire control; nothing here touches the game's state directly.
void AddAimingCommands(Runner& runner);

}  // namespace hedgerow::runner
