#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace hedgerow::runner {

namespace {
std::atomic<uint64_t> allocations{0};
thread_local int uncounted = 0;

void CountAllocation() {
  if (!uncounted) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
UncountedAllocations::UncountedAllocations() { ++uncounted; }
UncountedAllocations::~UncountedAllocations() { --uncounted; }

}  // namespace hedgerow::runner

#if defined(HEDGEROW_COUNT_THROUGH_SANITIZER)
// Under the fuzzer the sanitizer's allocator counts: replacing operator new there would hide its
// new/delete mismatch checks, and the fuzzer's own nothrow news would be freed by ours.
#include <sanitizer/allocator_interface.h>

namespace {
void CountAllocation(const volatile void*, size_t) { hedgerow::runner::CountAllocation(); }
void IgnoreFree(const volatile void*) {}
[[maybe_unused]] const int kHooked = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
}  // namespace
#else

// Every form of operator new ends in these two; the matching deletes free what malloc gave.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  hedgerow::runner::CountAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif
