/*
 * Answers geometric queries on spheres, capsules and oriented boxes in world space: bounds,
 * closest point, signed distance, ray entry and penetration. Penetrate picks a routine by the
 * kinds of the two shapes. Rounded shapes are handled as a core segment with the radius brought in
 * at the end, while boxes are mostly handled in their own frame, reached through the conjugate of
 * the rotation. That works as an inverse only because the Box factory normalises the rotation. Ray
 * directions must have unit length.
 */
#include "platform/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hedgerow {

namespace {

// Serves as a length, a squared length and a relative factor, so changing it moves several unlike
// thresholds at once.
constexpr float kEpsilon = 1e-6f;
constexpr int kSearchSteps = 40;  // golden-section steps along a segment: well below a micrometre

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A sphere's segment has equal ends, and this return keeps it from dividing by zero.
  if (len2 < kEpsilon * kEpsilon) return a;
  float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Closest points of segments p1q1 and p2q2.
void ClosestBetweenSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  // a and e are squared lengths, so a segment shorter than about 0.001 counts as a point here.
  if (a <= kEpsilon && e <= kEpsilon) {
    s = t = 0.0f;
  } else if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float bb = glm::dot(d1, d2);
      float denom = a * e - bb * bb;
      // denom is a * e times the squared sine of the angle between the segments. Near zero they
      // are parallel and the division would blow up, so s starts at 0 and t follows from it.
      s = denom > kEpsilon * a * e ? std::clamp((bb * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (bb * s + f) / e;
      // Once t is pinned to an end, the s found for the unpinned t is no longer the nearest, so
      // that end is projected back onto the first segment.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((bb - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Entry distance of a ray into a sphere, for a ray starting outside it.
std::optional<ShapeHit> RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
  Vec3 oc = o - c;
  float b = glm::dot(oc, d);
  float cc = glm::dot(oc, oc) - r * r;
  // With d of unit length the hits solve t*t + 2*b*t + cc = 0. From (0,0,-5) along +z to a unit
  // sphere at the origin: b = -5, cc = 24, h = 1, so t = 5 - 1 = 4.
  float h = b * b - cc;
  if (h < 0.0f) return std::nullopt;
  float t = -b - std::sqrt(h);
  if (t < 0.0f) return std::nullopt;
  // A sphere of no radius has no surface direction to divide out, so its normal faces back along
  // the ray.
  Vec3 n = r > kEpsilon ? (o + d * t - c) / r : -d;
  return ShapeHit{t, n};
}

// Entry into the side of the cylinder around segment ab (its flat ends lie inside the end spheres).
std::optional<ShapeHit> RayCylinderSide(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r) {
  Vec3 ba = b - a, oa = o - a;
  float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
  float rdoa = glm::dot(d, oa), oaoa = glm::dot(oa, oa);
  float qa = baba - bard * bard;
  if (qa < kEpsilon * baba) return std::nullopt;  // parallel to the axis: only the ends can be met
  float qb = baba * rdoa - baoa * bard;
  float qc = baba * oaoa - baoa * baoa - r * r * baba;
  float h = qb * qb - qa * qc;
  if (h < 0.0f) return std::nullopt;
  float t = (-qb - std::sqrt(h)) / qa;
  // Position along the axis scaled by baba: 0 at a, baba at b. Hits beyond either end are left to
  // the end spheres.
  float y = baoa + t * bard;
  if (t < 0.0f || y < 0.0f || y > baba) return std::nullopt;
  Vec3 p = o + d * t;
  Vec3 axisPoint = a + ba * (y / baba);
  return ShapeHit{t, glm::normalize(p - axisPoint)};
}

// The box's local axis i in world space, of unit length because the rotation is.
Vec3 BoxAxis(const Shape& box, int i) {
  Vec3 e(0.0f);
  e[i] = 1.0f;
  return box.rotation * e;
}

// Minimises a convex function of t over [0, 1].
template <class F>
float MinimiseOnUnit(F&& f) {
  const float g = 0.6180339887f;
  float lo = 0.0f, hi = 1.0f;
  // Golden-section search: each step keeps 0.618 of the interval and reuses one sample, so f runs
  // once per step. From samples 0.382 and 0.618, a lower first value gives hi = 0.618, the old
  // 0.382 becomes x2 and the new x1 is 0.236.
  float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < kSearchSteps; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = f(x2);
    }
  }
  float best = (lo + hi) * 0.5f;
  // The ends are not sampled by the search; a segment often rests with an end on a surface.
  float fb = f(best), f0 = f(0.0f), fe = f(1.0f);
  // Ties go to the start, so a segment whose distances all come out equal reports its first end.
  if (f0 <= fb && f0 <= fe) return 0.0f;
  if (fe < fb) return 1.0f;
  return best;
}

std::optional<Penetration> RoundedRounded(const Shape& s, const Shape& o, float margin) {
  Vec3 p, q;
  ClosestBetweenSegments(s.a, s.b, o.a, o.b, p, q);
  Vec3 d = p - q;
  float dist = glm::length(d);
  float depth = s.radius + o.radius - dist;
  // A gap smaller than margin still gives a result, with negative depth. With no margin, shapes
  // that exactly touch count as apart. Radii 1 and 0.5 with cores 1.2 apart give depth 0.3.
  if (depth <= -margin) return std::nullopt;
  Vec3 n(0.0f, 1.0f, 0.0f);  // centres coincide: any way out will do, up is the likeliest wanted
  if (dist > kEpsilon) n = d / dist;
  return Penetration{n, depth, q + n * o.radius};
}

// Finds the point of the core segment with the lowest signed distance to the box, then treats it
// as a sphere centre. The search is valid because the distance to a convex box is convex along a
// line.
std::optional<Penetration> RoundedBox(const Shape& s, const Shape& box, float margin) {
  Vec3 ab = s.b - s.a;
  float t = glm::dot(ab, ab) < kEpsilon * kEpsilon
                ? 0.0f
                : MinimiseOnUnit([&](float x) { return box.SignedDistance(s.a + ab * x); });
  Vec3 p = s.a + ab * t;
  float sd = box.SignedDistance(p);
  float depth = s.radius - sd;
  if (depth <= -margin) return std::nullopt;
  Vec3 n;
  if (sd > kEpsilon) {
    // ClosestPoint lies sd away from p, so the division gives a unit vector. Inside the box it
    // returns p itself, hence the other branch.
    n = (p - box.ClosestPoint(p)) / sd;
  } else {
    // The core is inside the box: leave by the nearest face.
    Vec3 local = glm::conjugate(box.rotation) * (p - box.center);
    int axis = 0;
    float best = -std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
      // Inside, these values are negative and the largest marks the nearest face. With half
      // extents of 1 and local (0.2, -0.9, 0) they are -0.8, -0.1 and -1, so the way out is along
      // -y.
      float q = std::fabs(local[i]) - box.half[i];
      if (q > best) {
        best = q;
        axis = i;
      }
    }
    n = BoxAxis(box, axis) * (local[axis] < 0.0f ? -1.0f : 1.0f);
  }
  // Lands on the box surface from either side: sd is negative inside, which pushes p outward along
  // n.
  return Penetration{n, depth, p - n * sd};
}

// Separating-axis test over the face normals of both boxes and the cross products of their edges.
// One axis with a wide enough gap proves them apart; otherwise the axis of least overlap becomes
// the way out.
std::optional<Penetration> BoxBox(const Shape& s, const Shape& o, float margin) {
  Vec3 A[3] = {BoxAxis(s, 0), BoxAxis(s, 1), BoxAxis(s, 2)};
  Vec3 B[3] = {BoxAxis(o, 0), BoxAxis(o, 1), BoxAxis(o, 2)};
  Vec3 between = s.center - o.center;
  float best = std::numeric_limits<float>::max();
  Vec3 bestAxis(0.0f, 1.0f, 0.0f);
  auto test = [&](Vec3 axis, bool edge) {
    float len = glm::length(axis);
    if (len < 1e-4f) return true;  // parallel edges: covered by the face axes
    axis /= len;
    float ra = 0.0f, rb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      // ra and rb are half the widths of the boxes' shadows on the axis.
      ra += s.half[i] * std::fabs(glm::dot(A[i], axis));
      rb += o.half[i] * std::fabs(glm::dot(B[i], axis));
    }
    float dist = glm::dot(between, axis);
    float overlap = ra + rb - std::fabs(dist);
    if (overlap <= -margin) return false;
    // Prefer faces on near ties: an edge normal for resting boxes would tip them over.
    float score = edge ? overlap + 1e-4f : overlap;
    if (score < best) {
      best = score;
      // between runs from o to s, so this sign makes the normal push s out of o.
      bestAxis = dist < 0.0f ? -axis : axis;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(A[i], false) || !test(B[i], false)) return std::nullopt;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(glm::cross(A[i], B[j]), true)) return std::nullopt;
  // Recompute the depth for the chosen axis without the tie bias.
  float ra = 0.0f, rb = 0.0f;
  for (int i = 0; i < 3; ++i) {
    ra += s.half[i] * std::fabs(glm::dot(A[i], bestAxis));
    rb += o.half[i] * std::fabs(glm::dot(B[i], bestAxis));
  }
  float depth = ra + rb - std::fabs(glm::dot(between, bestAxis));
  // Midway between each box's nearest point to the other's centre, an estimate rather than a true
  // contact point.
  Vec3 point = (s.ClosestPoint(o.center) + o.ClosestPoint(s.center)) * 0.5f;
  return Penetration{bestAxis, depth, point};
}

}  // namespace

Shape Shape::Sphere(const Vec3& c, float r) {
  Shape s;
  s.kind = Kind::Rounded;
  s.a = s.b = s.center = c;
  s.radius = r;
  return s;
}

Shape Shape::Capsule(const Vec3& a, const Vec3& b, float r) {
  Shape s;
  s.kind = Kind::Rounded;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = r;
  return s;
}

Shape Shape::Box(const Vec3& c, const Quat& rotation, const Vec3& halfExtents) {
  Shape s;
  s.kind = Kind::Box;
  s.center = c;
  s.rotation = glm::normalize(rotation);
  // ClosestPoint clamps to the range -half to half, which needs half to be non-negative.
  s.half = glm::abs(halfExtents);
  return s;
}

Bounds Shape::GetBounds() const {
  if (kind == Kind::Rounded) return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
  glm::mat3 m = glm::mat3_cast(rotation);
  Vec3 extent(0.0f);
  // Each rotated axis adds its absolute reach. A box with half extents of 1 turned 45 degrees
  // about y reaches about 1.414 in x and z, and 1 in y.
  for (int col = 0; col < 3; ++col) extent += glm::abs(m[col]) * half[col];
  return {center - extent, center + extent};
}

// Moves the fields of both kinds, so it need not check which one is in use.
Shape Shape::Translated(const Vec3& by) const {
  Shape s = *this;
  s.a += by;
  s.b += by;
  s.center += by;
  return s;
}

Vec3 Shape::ClosestPoint(const Vec3& p) const {
  if (kind == Kind::Rounded) {
    Vec3 q = ClosestOnSegment(p, a, b);
    Vec3 d = p - q;
    float len = glm::length(d);
    return len <= radius ? p : q + d * (radius / len);
  }
  Vec3 local = glm::conjugate(rotation) * (p - center);
  Vec3 clamped = glm::clamp(local, -half, half);
  // Returning p itself inside the box spares it the rounding of a trip through the rotation and
  // back.
  return clamped == local ? p : center + rotation * clamped;
}

float Shape::SignedDistance(const Vec3& p) const {
  if (kind == Kind::Rounded) return glm::length(p - ClosestOnSegment(p, a, b)) - radius;
  // q is how far p lies beyond the face on each axis. With half extents of 1, local (4, 5, 0)
  // gives (3, 4, -1): outside is 5 and inside 0. Within the box outside is 0 and inside is the
  // negative distance to the nearest face.
  Vec3 q = glm::abs(glm::conjugate(rotation) * (p - center)) - half;
  float outside = glm::length(glm::max(q, Vec3(0.0f)));
  float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
  return outside + inside;
}

std::optional<ShapeHit> Shape::Raycast(const Vec3& o, const Vec3& d, float maxDistance) const {
  if (SignedDistance(o) < 0.0f) return std::nullopt;
  std::optional<ShapeHit> hit;
  auto keep = [&](const std::optional<ShapeHit>& h) {
    if (h && h->distance <= maxDistance && (!hit || h->distance < hit->distance)) hit = h;
  };
  if (kind == Kind::Rounded) {
    // A capsule is the union of two spheres and a cylinder side, so from outside, the earliest of
    // their entries is the capsule's own.
    keep(RaySphere(o, d, a, radius));
    if (glm::length(b - a) > kEpsilon) {
      keep(RaySphere(o, d, b, radius));
      keep(RayCylinderSide(o, d, a, b, radius));
    }
    return hit;
  }
  Quat inv = glm::conjugate(rotation);
  // Rotation keeps lengths, so distances found in the box's frame hold in world space.
  Vec3 lo = inv * (o - center), ld = inv * d;
  float tNear = -std::numeric_limits<float>::max(), tFar = std::numeric_limits<float>::max();
  int axis = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a pair of faces never crosses them: it misses if it starts outside them,
    // and otherwise they set no limit.
    if (std::fabs(ld[i]) < kEpsilon) {
      if (std::fabs(lo[i]) > half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-half[i] - lo[i]) / ld[i], t2 = (half[i] - lo[i]) / ld[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
    }
    tFar = std::min(tFar, t2);
  }
  // The ray is in the box only between the last entry and the first exit, so tNear past tFar is a
  // miss. A negative tNear puts the entry behind the origin.
  if (tNear > tFar || tNear < 0.0f || tNear > maxDistance) return std::nullopt;
  Vec3 n = BoxAxis(*this, axis) * (ld[axis] > 0.0f ? -1.0f : 1.0f);
  return ShapeHit{tNear, n};
}

std::optional<Penetration> Shape::Penetrate(const Shape& s, const Shape& other, float margin) {
  if (s.kind == Kind::Rounded && other.kind == Kind::Rounded) return RoundedRounded(s, other, margin);
  if (s.kind == Kind::Rounded) return RoundedBox(s, other, margin);
  if (other.kind == Kind::Rounded) {
    // RoundedBox wants the rounded shape first, so the pair is swapped and the normal negated to
    // still move s out of other.
    auto p = RoundedBox(other, s, margin);
    if (p) {
      p->normal = -p->normal;
    }
    return p;
  }
  return BoxBox(s, other, margin);
}

}  // namespace hedgerow
