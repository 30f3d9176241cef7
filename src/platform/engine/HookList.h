#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hedgerow {

class Component;

// The live components that have one per-frame hook, in the order they started.
// Removal leaves a hole that is closed up between passes, so a pass never skips or repeats.
// A resting component (Component::RestHook) keeps its place but is passed over without a look at
// its memory, so one waiting for something costs a pass one word of this list.
class HookList {
 public:
  // `hook`: the Hook bit of the list's hook, as Component::RestHook names it.
  HookList(int slot, uint32_t hook) : slot_(slot), hook_(hook) {}
  void Add(Component& c);
  void Remove(Component& c);
  void SetResting(Component& c, bool resting);
  template <class F>
  void ForEach(F&& f) {
    ++passes_;
    std::size_t n = items_.size();  // components added during the pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
      // The component some places on is asked for now: with thousands of them, a call would
      // otherwise wait on memory for its class and its fields. Its first 128 bytes, wherever the
      // lines fall: the base's fields and a subclass's first ones, which hooks read first. (Its
      // object is not: reading where that lies would itself wait, and some hooks never look at it.)
      if (i + kAhead < n)
        if (const std::uintptr_t next = items_[i + kAhead]; next != 0 && !(next & kResting)) {
          const char* at = reinterpret_cast<const char*>(next);
          __builtin_prefetch(at);
          __builtin_prefetch(at + 64);
          __builtin_prefetch(at + 127);
        }
      const std::uintptr_t e = items_[i];
      if (e != 0 && !(e & kResting)) f(*reinterpret_cast<Component*>(e));
    }
    --passes_;
    if (passes_ == 0 && holes_ > 0) Compact();
  }
  std::size_t Size() const { return items_.size() - holes_; }

 private:
  static constexpr std::size_t kAhead = 16;
  // Components are aligned, so the low bit of an entry is free to mark a resting one.
  static constexpr std::uintptr_t kResting = 1;
  void Compact();
  int slot_;
  uint32_t hook_;
  int passes_ = 0;
  std::size_t holes_ = 0;
  std::vector<std::uintptr_t> items_;  // a component's address, 0 for a hole
};

}  // namespace hedgerow
