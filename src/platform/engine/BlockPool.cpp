#include "platform/engine/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define HEDGEROW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEDGEROW_ASAN 1
#endif
#endif

namespace hedgerow {

namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 128;  // blocks up to 2 KiB; larger ones go to the heap
#ifndef HEDGEROW_ASAN
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
#endif

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the unused rest of the newest chunk
  char* end = nullptr;
};

// One run of chunks per size; per thread, so no lock: a block freed on another thread joins that
// thread's free blocks. Never released: blocks may still be in use elsewhere, or be freed during
// static destruction.
struct Arena {
  SizeClass classes[kClasses + 1];
};

// Scene objects apart from what comes and goes every frame, so that routine frames do not fall
// between the objects a frame visits in order.
thread_local Arena blocks;
#ifndef HEDGEROW_ASAN
thread_local Arena objects;
#endif

std::size_t ClassOf(std::size_t size) { return (size == 0 ? 1 : size + kGrain - 1) / kGrain; }

void* Take(Arena& arena, std::size_t size) {
  std::size_t c = ClassOf(size);
  if (c > kClasses) return ::operator new(size);
  SizeClass& sc = arena.classes[c];
  if (FreeBlock* b = sc.free) {
    sc.free = b->next;
    return b;
  }
  std::size_t bytes = c * kGrain;
#ifdef HEDGEROW_ASAN
  // Under AddressSanitizer each new block is a heap block of its own, so overruns are caught.
  return ::operator new(bytes);
#else
  if (sc.next == nullptr || static_cast<std::size_t>(sc.end - sc.next) < bytes) {
    std::size_t chunk = kChunkBytes / bytes * bytes;
    sc.next = static_cast<char*>(::operator new(chunk));
    sc.end = sc.next + chunk;
  }
  void* block = sc.next;
  sc.next += bytes;
  return block;
#endif
}

void Give(Arena& arena, void* block, std::size_t size) noexcept {
  if (!block) return;
  std::size_t c = ClassOf(size);
  if (c > kClasses) {
    ::operator delete(block);  // unsized: clang 14 declares no sized deallocation by default
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = arena.classes[c].free;
  arena.classes[c].free = b;
}
}  // namespace

void* BlockPool::Allocate(std::size_t size) { return Take(blocks, size); }

void BlockPool::Free(void* block, std::size_t size) noexcept { Give(blocks, block, size); }

void* BlockPool::AllocateObject(std::size_t size) {
#ifdef HEDGEROW_ASAN
  return ::operator new(size);
#else
  return Take(objects, size);
#endif
}

void BlockPool::FreeObject(void* block, std::size_t size) noexcept {
#ifdef HEDGEROW_ASAN
  (void)size;
  ::operator delete(block);
#else
  Give(objects, block, size);
#endif
}

}  // namespace hedgerow
