#pragma once
#include <memory>
#include <type_traits>

namespace hedgerow {

class Trackable;

// Shared by every Ref to one target; the target clears it when it is destroyed.
struct TrackBlock {
  Trackable* target = nullptr;
};

// Base of everything a Ref can point at (objects and components).
class Trackable {
 public:
  Trackable() : block_(std::make_shared<TrackBlock>(TrackBlock{this})) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { block_->target = nullptr; }
  const std::shared_ptr<TrackBlock>& TrackHandle() const { return block_; }

 private:
  std::shared_ptr<TrackBlock> block_;
};

// A reference that never dangles: it reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T may also be an interface that components implement: the reference then follows the
  // component behind it (and reads as empty for an implementer that is not tracked).
  Ref(T* target) : target_(target) {
    if (!target) return;
    if constexpr (std::is_base_of_v<Trackable, T>)
      block_ = static_cast<const Trackable*>(target)->TrackHandle();
    else if (auto* tracked = dynamic_cast<const Trackable*>(target))
      block_ = tracked->TrackHandle();
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // Reading needs no complete type: the pointer is kept beside the shared block.
  T* Get() const { return block_ && block_->target ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    block_.reset();
    target_ = nullptr;
  }

 private:
  T* target_ = nullptr;
  std::shared_ptr<TrackBlock> block_;
};

}  // namespace hedgerow
