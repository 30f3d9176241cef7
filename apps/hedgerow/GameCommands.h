#pragma once

namespace hedgerow::runner {

class Runner;

// The game's side of the runner: the values it watches (kills, head shots, coins) and the commands
// that read or set the shared game state ("expect const", "set mode|level|gun").
void AddGameCommands(Runner& runner);

}  // namespace hedgerow::runner
