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
    for (std::size_t i = 0; i < n; ++i) {
      // The component some places on is asked for now: with thousands of them, a call would
      // otherwise wait on memory for its class and its fields. Its first 128 bytes, wherever the
      // lines fall: the base's fields and a subclass's first ones, which hooks read first. (Its
      // object is not: reading where that lies would itself wait, and some hooks never look at it.)
      if (i + kAhead < n)
        if (const Component* next = items_[i + kAhead]) {
          const char* at = reinterpret_cast<const char*>(next);
          __builtin_prefetch(at);
          __builtin_prefetch(at + 64);
          __builtin_prefetch(at + 127);
        }
      if (Component* c = items_[i]) f(*c);
    }
    --passes_;
    if (passes_ == 0 && holes_ > 0) Compact();
  }
  std::size_t Size() const { return items_.size() - holes_; }

 private:
  static constexpr std::size_t kAhead = 16;
  void Compact();
  int slot_;
  int passes_ = 0;
  std::size_t holes_ = 0;
  std::vector<Component*> items_;
};

}  // namespace hedgerow
