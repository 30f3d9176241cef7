#include "platform/motion/Tween.h"

#include <cmath>
#include <utility>

namespace hedgerow {

namespace {
// Same tolerance as the engine's clock, so 0.1 + 0.1 + ... reaches a 0.4 s end on the fourth frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Tween::Tween(Ref<GameObject> object, const Vec3& from, const Vec3& to, double duration, TweenOptions options)
    : object_(std::move(object)), from_(from), to_(to), duration_(duration), options_(std::move(options)) {}

void Tween::Write(const Vec3& p) const {
  GameObject* o = object_.Get();
  if (!o) return;
  Vec3 v = options_.snap ? Vec3(std::round(p.x), std::round(p.y), std::round(p.z)) : p;
  if (options_.local)
    o->SetLocalPosition(v);
  else
    o->SetPosition(v);
}

void Tween::Finish() {
  Write(to_);
  active_ = false;
  // Inactive before the callback, so the callback may start a new tween on the same object.
  if (options_.onComplete) {
    auto callback = std::move(options_.onComplete);
    options_.onComplete = nullptr;
    callback();
  }
}

void Tween::Advance(double dt) {
  if (!active_) return;
  if (!object_) {
    active_ = false;  // its object is gone; nothing to finish
    return;
  }
  elapsed_ += dt;
  if (elapsed_ + kTimeEpsilon >= duration_) {
    elapsed_ = duration_;
    Finish();
    return;
  }
  float t = static_cast<float>(elapsed_ / duration_);
  Write(from_ + (to_ - from_) * t);
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete && object_) {
    elapsed_ = duration_;
    Finish();
    return;
  }
  active_ = false;
}

}  // namespace hedgerow
