#pragma once
#include <string>

namespace hedgerow::runner {

class Runner;

// The player's hands at the screen for the runner's aim, shoot and fight commands: the look is
// turned towards a target at a thumb's pace, frame by frame, and shots go through the on-screen
// fire control; nothing here touches the game's state directly.
void AddAimingCommands(Runner& runner);

}  // namespace hedgerow::runner
