/*
 * Answers where a route through objects lies at a given distance, from points and length tables
 * kept between calls. Queries on points and legs go through Refresh, which first asks Current
 * whether the kept route still holds, then re-reads the points and, only if they or the two flags
 * differ, rebuilds a table per leg. LegParameter turns a distance into a curve parameter by that
 * table, and Evaluate turns the parameter into a point. Neither of these two refreshes anything,
 * so both rely on a Refresh before them.
 */
#include "platform/motion/WaypointPath.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace hedgerow {

namespace {
// Samples per leg for the arc-length table; ample for the gentle curves of walking routes.
constexpr int kSamplesPerLeg = 24;

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only bend the curve. Evenly spaced points 0, 1,
// 2, 3 give 1.5 at t = 0.5.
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

// References that yield no object are skipped, so indices count live waypoints: with the second of
// three gone, the third becomes index 1. A list holding only such references visits nothing rather
// than falling back to the children.
template <class F>
void WaypointPath::ForEachLive(F&& f) const {
  if (!waypoints.empty()) {
    for (auto& w : waypoints)
      if (GameObject* o = w.Get()) f(o);
  } else {
    for (size_t i = 0; i < Object().ChildCount(); ++i) f(Object().Child(i));
  }
}

int WaypointPath::WaypointCount() const { return Read().WaypointCount(); }

GameObject* WaypointPath::Waypoint(int index) const {
  GameObject* found = nullptr;
  int i = 0;
  ForEachLive([&](GameObject* o) {
    if (i++ == index) found = o;
  });
  return found;
}

Vec3 WaypointPath::WaypointPosition(int index) const { return Read().WaypointPosition(index); }

Vec3 WaypointPath::View::WaypointPosition(int index) const {
  const auto& points = path_->points_;
  return index >= 0 && static_cast<size_t>(index) < points.size() ? points[static_cast<size_t>(index)] : Vec3(0.0f);
}

bool WaypointPath::Unchanged() const {
  if (builtCurved_ != curved || builtClosed_ != closed) return false;
  size_t i = 0;
  bool same = true;
  ForEachLive([&](GameObject* o) {
    same = same && i < seen_.size() && seen_[i].object == o && seen_[i].version == o->TransformVersion();
    ++i;
  });
  // A shortened list matches on every entry it still has; only the count gives it away.
  return same && i == seen_.size();
}

bool WaypointPath::Current() const {
  const Engine& engine = Object().GetEngine();
  // A destroyed or moved child moves the structure version; an explicit list may be edited in
  // place, so it is always looked at.
  if (checkedRoot_ && waypoints.empty() && builtCurved_ == curved && builtClosed_ == closed &&
      checkedStructure_ == engine.StructureVersion() && checkedRoot_->TransformVersion() == rootVersion_ &&
      checkedRoot_->InnerVersion() == rootInner_)
    return true;
  if (!Unchanged()) return false;
  NoteCurrent();
  return true;
}

void WaypointPath::NoteCurrent() const {
  if (!waypoints.empty()) return;
  const GameObject* root = &Object();
  while (root->Parent()) root = root->Parent();
  checkedRoot_ = root;
  rootVersion_ = root->TransformVersion();
  rootInner_ = root->InnerVersion();
  checkedStructure_ = Object().GetEngine().StructureVersion();
}

void WaypointPath::Refresh() const {
  if (Current()) return;
  // Forget the root first: NoteCurrent sets nothing for an explicit list, and a root noted for an
  // earlier route of children must not linger.
  checkedRoot_ = nullptr;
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
  // Going from five points to the first four of them is a change too, though each compared pair
  // matched.
  samePoints = samePoints && n == points_.size();
  points_.resize(n);
  seen_.clear();
  ForEachLive([&](GameObject* o) { seen_.push_back({o, o->TransformVersion()}); });
  // Worked out before the flags are overwritten below. When only versions differ, not points or
  // flags, the tables stay.
  bool sameShape = samePoints && builtCurved_ == curved && builtClosed_ == closed;
  builtCurved_ = curved;
  builtClosed_ = closed;
  NoteCurrent();
  if (sameShape) return;
  // Four points make three legs, or four when closed. Fewer than two make none, which Evaluate
  // counts on, because it extends an open end from two points.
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
    // A leg 12 units long has 24 / 12 = 2 samples per unit; a leg of no length gets 0 instead of a
    // division by zero.
    legs_[k].samplesPerUnit = c.back() > 0.0f ? kSamplesPerLeg / c.back() : 0.0f;
  }
}

Vec3 WaypointPath::Evaluate(int leg, float t) const {
  int n = static_cast<int>(points_.size());
  auto at = [&](int i) -> Vec3 {
    if (builtClosed_) {
      // A leg's neighbours lie at most one lap off; no division for them.
      int j = i < 0 ? i + n : (i >= n ? i - n : i);
      if (j < 0 || j >= n) j = ((i % n) + n) % n;
      return points_[static_cast<size_t>(j)];
    }
    if (i < 0) return 2.0f * points_[0] - points_[1];  // continue the first leg backwards
    if (i >= n) return 2.0f * points_[static_cast<size_t>(n - 1)] - points_[static_cast<size_t>(n - 2)];
    return points_[static_cast<size_t>(i)];
  };
  Vec3 a = at(leg), b = at(leg + 1);
  // The ends return the waypoints themselves, so neighbouring legs meet exactly, free of rounding.
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  if (!builtCurved_) return a + (b - a) * t;
  return CatmullRom(at(leg - 1), a, b, at(leg + 2), t);
}

int WaypointPath::LegCount() const {
  Refresh();
  return static_cast<int>(legs_.size());
}

float WaypointPath::LegLength(int leg) const { return Read().LegLength(leg); }

float WaypointPath::View::LegLength(int leg) const {
  const auto& legs = path_->legs_;
  if (leg < 0 || leg >= static_cast<int>(legs.size())) return 0.0f;
  return legs[static_cast<size_t>(leg)].cumulative.back();
}

float WaypointPath::Length() const {
  Refresh();
  float total = 0.0f;
  for (auto& l : legs_) total += l.cumulative.back();
  return total;
}

// Inverts the table, interpolating between the two samples around the distance. On a straight leg
// 12 units long, 5.25 guesses 10.5, so hi is 11; samples 10 and 11 lie at 5 and 5.5, giving (10 +
// 0.5) / 24 = 0.4375. The leg must exist; its index is not checked here.
float WaypointPath::LegParameter(int leg, float distance) const {
  const Leg& l = legs_[static_cast<size_t>(leg)];
  const auto& c = l.cumulative;
  if (distance <= 0.0f) return 0.0f;
  if (distance >= c.back()) return 1.0f;
  // The first sample beyond `distance`, as std::upper_bound finds it, but looked for where an even
  // table would have it and stepped from there: the samples of a leg lie nearly evenly, so this is
  // one look or two, not a chain of dependent ones.
  const size_t last = c.size() - 1;
  const float guess = distance * l.samplesPerUnit;
  size_t hi = guess >= 1.0f ? std::min(static_cast<size_t>(guess) + 1, last) : 1;
  while (hi < last && !(distance < c[hi])) ++hi;
  while (hi > 1 && distance < c[hi - 1]) --hi;
  size_t lo = hi - 1;
  float span = c[hi] - c[lo];
  float frac = span > 0.0f ? (distance - c[lo]) / span : 0.0f;
  return (static_cast<float>(lo) + frac) / kSamplesPerLeg;
}

Vec3 WaypointPath::PointOnLeg(int leg, float distance) const { return Read().PointOnLeg(leg, distance); }

Vec3 WaypointPath::View::PointOnLeg(int leg, float distance) const {
  const WaypointPath& p = *path_;
  if (p.legs_.empty()) return p.points_.empty() ? Vec3(0.0f) : p.points_[0];
  leg = std::clamp(leg, 0, static_cast<int>(p.legs_.size()) - 1);
  return p.Evaluate(leg, p.LegParameter(leg, distance));
}

Vec3 WaypointPath::DirectionOnLeg(int leg, float distance) const { return Read().DirectionOnLeg(leg, distance); }

Vec3 WaypointPath::View::DirectionOnLeg(int leg, float distance) const {
  const WaypointPath& p = *path_;
  if (p.legs_.empty()) return Vec3(0.0f);
  leg = std::clamp(leg, 0, static_cast<int>(p.legs_.size()) - 1);
  float t = p.LegParameter(leg, distance);
  // A quarter of a sample either side, clipped at the ends, where the difference becomes one-sided
  // rather than reaching into the next leg.
  constexpr float h = 1.0f / (4.0f * kSamplesPerLeg);
  float t0 = std::max(0.0f, t - h), t1 = std::min(1.0f, t + h);
  Vec3 d = p.Evaluate(leg, t1) - p.Evaluate(leg, t0);
  float len = glm::length(d);
  return len > 1e-6f ? d / len : Vec3(0.0f);
}

Vec3 WaypointPath::PointAt(float distance) const {
  Refresh();
  if (legs_.empty()) return points_.empty() ? Vec3(0.0f) : points_[0];
  for (size_t k = 0; k < legs_.size(); ++k) {
    float len = legs_[k].cumulative.back();
    // With legs of 4 and 6, distance 7 lands 3 along the second. The last leg takes whatever
    // remains, and PointOnLeg clamps it.
    if (distance <= len || k + 1 == legs_.size()) return PointOnLeg(static_cast<int>(k), distance);
    distance -= len;
  }
  return points_.back();
}

}  // namespace hedgerow
