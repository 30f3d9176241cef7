#include "platform/engine/HookList.h"

#include "platform/engine/Component.h"

namespace hedgerow {

void HookList::Add(Component& c) {
  if (c.slots_[slot_] >= 0) return;
  c.slots_[slot_] = static_cast<int32_t>(items_.size());
  items_.push_back(&c);
}

void HookList::Remove(Component& c) {
  int32_t i = c.slots_[slot_];
  if (i < 0) return;
  items_[static_cast<size_t>(i)] = nullptr;
  c.slots_[slot_] = -1;
  ++holes_;
  if (passes_ == 0 && holes_ * 2 > items_.size()) Compact();
}

void HookList::Compact() {
  size_t w = 0;
  for (size_t r = 0; r < items_.size(); ++r) {
    if (Component* c = items_[r]) {
      c->slots_[slot_] = static_cast<int32_t>(w);
      items_[w++] = c;
    }
  }
  items_.resize(w);
  holes_ = 0;
}

}  // namespace hedgerow
