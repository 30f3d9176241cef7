#pragma once
#include <nlohmann/json.hpp>

#include "platform/engine/StateHasher.h"

namespace hedgerow::runner {

// The game's values that cross scenes without being stored (the mission's choice and counters, the
// pending reward kind), as one JSON object: the part of a run's state the engine does not own.
nlohmann::json SharedGameState();
// The same values added to a state hash, without building the object (once a frame).
void HashSharedGameState(StateHasher& h);

}  // namespace hedgerow::runner
