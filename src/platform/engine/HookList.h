#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

// The live components that have one per-frame hook, in the order they started.
// Removal leaves a hole that is closed up between passes, so a pass never skips or repeats.
class HookList {
 public:
  explicit HookList(int slot) : slot_(slot) {}
  void Add(Component& c);
  void Remove(Component& c);
  template <class F>
  void ForEach(F&& f) {
    ++passes_;
    std::size_t n = items_.size();  // components added during the pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
      // The components a few places on are asked for now, and then their objects: with thousands
      // of them, a call would otherwise wait on memory for its class, its fields and its object.
      if (i + kAhead < n)
        if (const Component* next = items_[i + kAhead]) {
          __builtin_prefetch(next);
          __builtin_prefetch(reinterpret_cast<const char*>(next) + 64);
        }
      if (i + kAhead / 2 < n)
        if (const Component* next = items_[i + kAhead / 2]) __builtin_prefetch(next->object_);
      if (Component* c = items_[i]) f(*c);
    }
    --passes_;
    if (passes_ == 0 && holes_ > 0) Compact();
  }
  std::size_t Size() const { return items_.size() - holes_; }

 private:
  static constexpr std::size_t kAhead = 8;
  void Compact();
  int slot_;
  int passes_ = 0;
  std::size_t holes_ = 0;
  std::vector<Component*> items_;
};

}  // namespace hedgerow
