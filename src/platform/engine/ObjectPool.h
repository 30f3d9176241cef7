#pragma once
#include <cstddef>
#include <new>

namespace hedgerow {

// Where scene objects and components live: carved in order out of large chunks, one run of chunks
// per size, so what a scene builds together lies together in memory and a frame that visits its
// objects in order streams through them instead of jumping about the heap. A freed block is handed
// out again for the next object of its size. Chunks are kept for the life of the process. Under
// AddressSanitizer every block comes from the heap, so use after free is still caught.
class ObjectPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace hedgerow
