#pragma once
#include <cstdint>

namespace hedgerow::runner {

// Heap allocations made by the whole program so far (the runner counts every operator new), so a
// script can check that the game's steady frames make none.
uint64_t AllocationCount();

// While one lives, what its thread allocates is not counted: a tool's own records made inside a
// frame (the trace's) are not the game's.
class UncountedAllocations {
 public:
  UncountedAllocations();
  ~UncountedAllocations();
  UncountedAllocations(const UncountedAllocations&) = delete;
  UncountedAllocations& operator=(const UncountedAllocations&) = delete;
};

}  // namespace hedgerow::runner
