#pragma once
#include <cstdint>

namespace hedgerow::runner {

// What a walk over the scene's objects found, kept until the engine version it depends on moves
// (its activation or its structure version): the runner asks every frame or several times a frame,
// while objects come, go or show seldom.
template <class T>
class KeptWalk {
 public:
  // The value, walked again first by `walk(T&)` (given the value found last) when it was found at
  // another version, or not yet.
  template <class Walk>
  T& Get(uint64_t version, Walk&& walk) {
    if (!walked_ || version != version_) {
      walk(value_);
      version_ = version;
      walked_ = true;
    }
    return value_;
  }
  // Forgets the value: the next Get walks whatever the version.
  void Reset() {
    value_ = T{};
    walked_ = false;
  }

 private:
  T value_{};
  uint64_t version_ = 0;
  bool walked_ = false;
};

}  // namespace hedgerow::runner
