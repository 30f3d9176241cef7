#pragma once
#include <cstddef>

namespace hedgerow {

// Small blocks carved in order out of large chunks, one run of chunks per size, and handed out
// again once freed. Routine frames and their status blocks come and go every frame, so a steady
// game allocates nothing once it has made its first few. Scene objects and components come from
// here too, so what a scene builds together lies together in memory and a frame that visits its
// objects in order streams through them. Each thread keeps its own chunks and free blocks for the
// life of the process; a large block goes straight to the heap.
class BlockPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
  // For scene objects and components: the pool, except under AddressSanitizer, where each one comes
  // from the heap and goes back to it, so a use after free is still caught.
  static void* AllocateObject(std::size_t size);
  static void FreeObject(void* block, std::size_t size) noexcept;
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
