#pragma once
#include <cstddef>

namespace hedgerow {

// Small blocks handed back and handed out again, for what comes and goes every frame (routine
// frames and their status blocks), so a steady game allocates nothing once it has made its first
// few. Blocks are kept per thread for the life of the thread; a large block goes straight to the
// heap.
class BlockPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

// An allocator over the pool, for std::allocate_shared and the like.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const {
    return true;
  }
};

}  // namespace hedgerow
