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

// An allocator over the pool, for std::allocate_shared and the like; over the objects' run of it
// (kObjects), for what a component keeps beside itself and reads every frame (an Animation's
// clips), so that it lies among the scene's components, not wherever the heap had room while the
// scene was read.
template <class T, bool kObjects>
struct BlockAllocator {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = BlockAllocator<U, kObjects>;
  };
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U, kObjects>&) {}
  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    return static_cast<T*>(kObjects ? BlockPool::AllocateObject(bytes) : BlockPool::Allocate(bytes));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (kObjects)
      BlockPool::FreeObject(p, n * sizeof(T));
    else
      BlockPool::Free(p, n * sizeof(T));
  }
  template <class U>
  bool operator==(const BlockAllocator<U, kObjects>&) const {
    return true;
  }
};
template <class T>
using PoolAllocator = BlockAllocator<T, false>;
template <class T>
using ObjectAllocator = BlockAllocator<T, true>;

}  // namespace hedgerow
