/*
 * Locks its weak pointer for each call, so a handle whose tween is gone reads inactive and its
 * commands do nothing.
 */
#include "platform/motion/TweenHandle.h"

#include "platform/motion/Tween.h"

namespace hedgerow {

bool TweenHandle::IsActive() const {
  auto t = tween_.lock();
  return t && t->Active() && t->Object();
}

void TweenHandle::Kill() const {
  if (auto t = tween_.lock()) t->Kill(false);
}

void TweenHandle::Complete() const {
  if (auto t = tween_.lock()) t->Kill(true);
}

}  // namespace hedgerow
