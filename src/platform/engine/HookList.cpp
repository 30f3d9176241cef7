/*
 * Stores components as tagged addresses, while each component remembers its index, so adding,
 * resting and removing need no search. Removal leaves zeros that Compact closes up in order.
 */
#include "platform/engine/HookList.h"

#include "platform/engine/Component.h"

namespace hedgerow {

static_assert(alignof(Component) > 1, "the low bit of a component's address marks a resting one");

void HookList::Add(Component& c) {
  if (c.slots_[slot_] >= 0) return;
  c.slots_[slot_] = static_cast<int32_t>(items_.size());
  const bool resting = (c.resting_ & hook_) != 0;
  items_.push_back(reinterpret_cast<std::uintptr_t>(&c) | (resting ? kResting : 0));
}

void HookList::SetResting(Component& c, bool resting) {
  int32_t i = c.slots_[slot_];
  if (i < 0) return;
  std::uintptr_t& e = items_[static_cast<size_t>(i)];
  e = resting ? (e | kResting) : (e & ~kResting);
}

void HookList::Remove(Component& c) {
  int32_t i = c.slots_[slot_];
  if (i < 0) return;
  items_[static_cast<size_t>(i)] = 0;
  c.slots_[slot_] = -1;
  ++holes_;
  // With 8 entries the fifth removal compacts. During a pass entries must not shift under the
  // loop, so ForEach does it at the end.
  if (passes_ == 0 && holes_ * 2 > items_.size()) Compact();
}

void HookList::Compact() {
  size_t w = 0;
  for (size_t r = 0; r < items_.size(); ++r) {
    if (const std::uintptr_t e = items_[r]) {
      reinterpret_cast<Component*>(e & ~kResting)->slots_[slot_] = static_cast<int32_t>(w);
      items_[w++] = e;
    }
  }
  items_.resize(w);
  holes_ = 0;
}

}  // namespace hedgerow
