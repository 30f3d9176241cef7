#pragma once
#include <cstdint>

namespace hedgerow::runner {

// Heap allocations made by the whole program so far (the runner counts every operator new), so a
// script can check that the game's steady frames make none.
uint64_t AllocationCount();

}  // namespace hedgerow::runner
