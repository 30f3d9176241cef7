#include "platform/engine/ObjectPool.h"

#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HEDGEROW_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEDGEROW_POOL_OFF 1
#endif
#endif

namespace hedgerow {

#ifndef HEDGEROW_POOL_OFF
namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 128;  // blocks up to 2 KiB; larger ones go to the heap
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the unused rest of the newest chunk
  char* end = nullptr;
};

// Engines may run on several threads (each its own scenes), so the pool is shared under a lock;
// taking it costs little next to building an object. Never destroyed: blocks may be freed during
// static destruction.
struct Pool {
  std::mutex lock;
  SizeClass classes[kClasses + 1];
};

Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

std::size_t ClassOf(std::size_t size) { return (size == 0 ? 1 : size + kGrain - 1) / kGrain; }
}  // namespace
#endif

void* ObjectPool::Allocate(std::size_t size) {
#ifndef HEDGEROW_POOL_OFF
  std::size_t c = ClassOf(size);
  if (c <= kClasses) {
    Pool& pool = ThePool();
    std::lock_guard guard(pool.lock);
    SizeClass& sc = pool.classes[c];
    if (FreeBlock* b = sc.free) {
      sc.free = b->next;
      return b;
    }
    std::size_t bytes = c * kGrain;
    if (sc.next == nullptr || static_cast<std::size_t>(sc.end - sc.next) < bytes) {
      std::size_t chunk = kChunkBytes / bytes * bytes;
      sc.next = static_cast<char*>(::operator new(chunk));
      sc.end = sc.next + chunk;
    }
    void* block = sc.next;
    sc.next += bytes;
    return block;
  }
#endif
  return ::operator new(size);
}

void ObjectPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
#ifndef HEDGEROW_POOL_OFF
  std::size_t c = ClassOf(size);
  if (c <= kClasses) {
    Pool& pool = ThePool();
    std::lock_guard guard(pool.lock);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.classes[c].free;
    pool.classes[c].free = b;
    return;
  }
#else
  (void)size;
#endif
  ::operator delete(block);  // unsized: clang 14 declares no sized deallocation by default
}

}  // namespace hedgerow
