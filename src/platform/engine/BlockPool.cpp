#include "platform/engine/BlockPool.h"

#include <new>

namespace hedgerow {

namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;  // blocks up to 1 KiB are kept

struct FreeBlock {
  FreeBlock* next;
};

// Freeing the lists at thread exit would race with blocks still in use elsewhere; they are few
// and live as long as the process anyway.
thread_local FreeBlock* freeLists[kClasses + 1] = {};

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  std::size_t c = ClassOf(size == 0 ? 1 : size);
  if (c > kClasses) return ::operator new(size);
  if (FreeBlock* b = freeLists[c]) {
    freeLists[c] = b->next;
    return b;
  }
  return ::operator new(c* kGrain);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  std::size_t c = ClassOf(size == 0 ? 1 : size);
  if (c > kClasses) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = freeLists[c];
  freeLists[c] = b;
}

}  // namespace hedgerow
