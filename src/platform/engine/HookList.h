#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hedgerow {

class Component;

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
    for (std::size_t i = 0; i < n; ++i)
      if (Component* c = items_[i]) f(*c);
    --passes_;
    if (passes_ == 0 && holes_ > 0) Compact();
  }
  std::size_t Size() const { return items_.size() - holes_; }

 private:
  void Compact();
  int slot_;
  int passes_ = 0;
  std::size_t holes_ = 0;
  std::vector<Component*> items_;
};

}  // namespace hedgerow
