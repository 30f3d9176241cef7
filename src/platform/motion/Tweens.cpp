/*
 * Holds the running tweens and advances them in BeforeFrame. MoveTo kills an object's earlier
 * tweens before adding a new one. Killing or finishing a tween only marks it inactive, and
 * BeforeFrame erases the marked ones after its pass, so the list may hold ended entries in between
 * and the queries check Active.
 */
#include "platform/motion/Tweens.h"

#include <algorithm>

namespace hedgerow {

TweenHandle Tweens::MoveTo(Ref<GameObject> object, const Vec3& target, double duration, TweenOptions options) {
  GameObject* o = object.Get();
  if (!o) return {};
  Kill(*o, false);
  Vec3 from = options.local ? o->LocalPosition() : o->Position();
  auto tween = std::make_shared<Tween>(std::move(object), from, target, duration, std::move(options));
  TweenHandle handle(tween);
  if (duration <= 0.0) {
    // Zero elapsed already meets the end, so the target is written and onComplete runs before
    // MoveTo returns.
    tween->Advance(0.0);
    return handle;
  }
  tweens_.push_back(std::move(tween));
  return handle;
}

void Tweens::Kill(const GameObject& object, bool complete) {
  // Copied first: a completion callback may start tweens of its own.
  auto list = tweens_;
  for (auto& t : list)
    if (t->Active() && t->Object() == &object) t->Kill(complete);
}

bool Tweens::IsTweening(const GameObject& object) const {
  for (auto& t : tweens_)
    if (t->Active() && t->Object() == &object) return true;
  return false;
}

size_t Tweens::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->Active() && t->Object(); }));
}

void Tweens::BeforeFrame() {
  const Time& time = engine_.GetTime();
  // Tweens started by completion callbacks during this pass wait for the next frame.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // Held by value, because a callback's MoveTo may grow tweens_ and move its elements.
    std::shared_ptr<Tween> t = tweens_[i];
    t->Advance(t->IgnoresTimeScale() ? time.unscaledDeltaTime : time.deltaTime);
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->Active(); }), tweens_.end());
}

void Tweens::SceneUnloaded() {
  for (auto& t : tweens_) t->Kill(false);
  tweens_.clear();
}

}  // namespace hedgerow
