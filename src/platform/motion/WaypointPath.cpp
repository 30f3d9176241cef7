#include "platform/motion/WaypointPath.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace hedgerow {

namespace {
// Samples per leg for the arc-length table; ample for the gentle curves of walking routes.
constexpr int kSamplesPerLeg = 24;

Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

void WaypointPath::Reflect(TypeBuilder<WaypointPath>& b) {
  b.Field("waypoints", &WaypointPath::waypoints)
      .Field("curved", &WaypointPath::curved)
      .Field("closed", &WaypointPath::closed);
}

template <class F>
void WaypointPath::ForEachLive(F&& f) const {
  if (!waypoints.empty()) {
    for (auto& w : waypoints)
      if (GameObject* o = w.Get()) f(o);
  } else {
    for (size_t i = 0; i < Object().ChildCount(); ++i) f(Object().Child(i));
  }
}

int WaypointPath::WaypointCount() const {
  Refresh();
  return static_cast<int>(points_.size());
}

GameObject* WaypointPath::Waypoint(int index) const {
  GameObject* found = nullptr;
  int i = 0;
  ForEachLive([&](GameObject* o) {
    if (i++ == index) found = o;
  });
  return found;
}

Vec3 WaypointPath::WaypointPosition(int index) const {
  Refresh();
  return index >= 0 && static_cast<size_t>(index) < points_.size() ? points_[static_cast<size_t>(index)] : Vec3(0.0f);
}

bool WaypointPath::Unchanged() const {
  if (builtCurved_ != curved || builtClosed_ != closed) return false;
  size_t i = 0;
  bool same = true;
  ForEachLive([&](GameObject* o) {
    same = same && i < seen_.size() && seen_[i].object == o && seen_[i].version == o->TransformVersion();
    ++i;
  });
  return same && i == seen_.size();
}

bool WaypointPath::Current() const {
  const Engine& engine = GetEngine();
  // A destroyed child moves the structure version; an explicit list may be edited in place, so it
  // is always looked at.
  if (checkedClock_ != 0 && waypoints.empty() && builtCurved_ == curved && builtClosed_ == closed &&
      checkedClock_ == engine.TransformClock() && checkedStructure_ == engine.StructureVersion())
    return true;
  if (!Unchanged()) return false;
  if (waypoints.empty()) {
    checkedClock_ = engine.TransformClock();
    checkedStructure_ = engine.StructureVersion();
  }
  return true;
}

void WaypointPath::Refresh() const {
  if (Current()) return;
  checkedClock_ = 0;
  // Reading a position brings the version up to date, so read first and note the versions after.
  size_t n = 0;
  bool samePoints = true;
  ForEachLive([&](GameObject* o) {
    Vec3 p = o->Position();
    samePoints = samePoints && n < points_.size() && points_[n] == p;
    if (n < points_.size())
      points_[n] = p;
    else
      points_.push_back(p);
    ++n;
  });
  samePoints = samePoints && n == points_.size();
  points_.resize(n);
  seen_.clear();
  ForEachLive([&](GameObject* o) { seen_.push_back({o, o->TransformVersion()}); });
  if (samePoints && builtCurved_ == curved && builtClosed_ == closed) return;
  builtCurved_ = curved;
  builtClosed_ = closed;
  size_t legCount = n < 2 ? 0 : (closed ? n : n - 1);
  legs_.resize(legCount);
  for (size_t k = 0; k < legCount; ++k) {
    auto& c = legs_[k].cumulative;
    c.assign(kSamplesPerLeg + 1, 0.0f);
    Vec3 prev = Evaluate(static_cast<int>(k), 0.0f);
    for (int s = 1; s <= kSamplesPerLeg; ++s) {
      Vec3 p = Evaluate(static_cast<int>(k), static_cast<float>(s) / kSamplesPerLeg);
      c[static_cast<size_t>(s)] = c[static_cast<size_t>(s - 1)] + glm::length(p - prev);
      prev = p;
    }
  }
}

Vec3 WaypointPath::Evaluate(int leg, float t) const {
  int n = static_cast<int>(points_.size());
  auto at = [&](int i) -> Vec3 {
    if (builtClosed_) return points_[static_cast<size_t>(((i % n) + n) % n)];
    if (i < 0) return 2.0f * points_[0] - points_[1];  // continue the first leg backwards
    if (i >= n) return 2.0f * points_[static_cast<size_t>(n - 1)] - points_[static_cast<size_t>(n - 2)];
    return points_[static_cast<size_t>(i)];
  };
  Vec3 a = at(leg), b = at(leg + 1);
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  if (!builtCurved_) return a + (b - a) * t;
  return CatmullRom(at(leg - 1), a, b, at(leg + 2), t);
}

int WaypointPath::LegCount() const {
  Refresh();
  return static_cast<int>(legs_.size());
}

float WaypointPath::LegLength(int leg) const {
  Refresh();
  if (leg < 0 || leg >= static_cast<int>(legs_.size())) return 0.0f;
  return legs_[static_cast<size_t>(leg)].cumulative.back();
}

float WaypointPath::Length() const {
  Refresh();
  float total = 0.0f;
  for (auto& l : legs_) total += l.cumulative.back();
  return total;
}

float WaypointPath::LegParameter(int leg, float distance) const {
  const auto& c = legs_[static_cast<size_t>(leg)].cumulative;
  if (distance <= 0.0f) return 0.0f;
  if (distance >= c.back()) return 1.0f;
  auto it = std::upper_bound(c.begin(), c.end(), distance);
  size_t hi = static_cast<size_t>(it - c.begin());
  size_t lo = hi - 1;
  float span = c[hi] - c[lo];
  float frac = span > 0.0f ? (distance - c[lo]) / span : 0.0f;
  return (static_cast<float>(lo) + frac) / kSamplesPerLeg;
}

Vec3 WaypointPath::PointOnLeg(int leg, float distance) const {
  Refresh();
  if (legs_.empty()) return points_.empty() ? Vec3(0.0f) : points_[0];
  leg = std::clamp(leg, 0, static_cast<int>(legs_.size()) - 1);
  return Evaluate(leg, LegParameter(leg, distance));
}

Vec3 WaypointPath::DirectionOnLeg(int leg, float distance) const {
  Refresh();
  if (legs_.empty()) return Vec3(0.0f);
  leg = std::clamp(leg, 0, static_cast<int>(legs_.size()) - 1);
  float t = LegParameter(leg, distance);
  constexpr float h = 1.0f / (4.0f * kSamplesPerLeg);
  float t0 = std::max(0.0f, t - h), t1 = std::min(1.0f, t + h);
  Vec3 d = Evaluate(leg, t1) - Evaluate(leg, t0);
  float len = glm::length(d);
  return len > 1e-6f ? d / len : Vec3(0.0f);
}

Vec3 WaypointPath::PointAt(float distance) const {
  Refresh();
  if (legs_.empty()) return points_.empty() ? Vec3(0.0f) : points_[0];
  for (size_t k = 0; k < legs_.size(); ++k) {
    float len = legs_[k].cumulative.back();
    if (distance <= len || k + 1 == legs_.size()) return PointOnLeg(static_cast<int>(k), distance);
    distance -= len;
  }
  return points_.back();
}

}  // namespace hedgerow
