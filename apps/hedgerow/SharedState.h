#pragma once
#include <nlohmann/json.hpp>

namespace hedgerow::runner {

// The game's values that cross scenes without being stored (the mission's choice and counters, the
// pending reward kind), as one JSON object: the part of a run's state the engine does not own.
nlohmann::json SharedGameState();

}  // namespace hedgerow::runner
