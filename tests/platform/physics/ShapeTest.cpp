/*
 * Tests the Shape geometry directly, without stepping a world: rays against a shape, the overlap
 * of two shapes, and their bounds. Each test runs a table of cases with distances, depths and
 * normals worked out by hand, where an empty optional means that no result is expected. Shape::Box
 * takes half extents, unlike the fixture's Box, which takes full sizes.
 */
#include <cmath>
#include <optional>

#include "PhysicsFixture.h"
#include "platform/physics/Shape.h"

namespace hedgerow::test {
namespace {

// Serves both as a component of a unit normal at 45 degrees and as half the diagonal of a unit
// square. A half extent of 1 needs it doubled.
const float kHalfRoot2 = std::sqrt(2.0f) * 0.5f;

void ExpectVec(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

TEST_F(Physics, RaysEnterEachShapeAtItsSurface) {
  Shape sphere = Shape::Sphere({0, 0, 10}, 1);
  Shape turnedBox = Shape::Box({0, 0, 10}, QuatFromEuler({0, 45, 0}), Vec3(1));  // a corner faces the ray
  Shape capsuleX = Shape::Capsule({-2, 0, 10}, {2, 0, 10}, 0.5f);
  struct Case {
    const char* what;
    Shape shape;
    Vec3 origin, direction;
    float maxDistance;
    std::optional<float> distance;
    // Zero means that the direction is not checked. On an edge either neighbouring face may supply
    // the normal, so only its length is tested there.
    Vec3 normal;
  };
  // Off centre by 0.6, the unit sphere is met sqrt(1 - 0.36) = 0.8 before its middle, at 9.2. The
  // capsule's end works alike: x = 2.3 is 0.3 past the last centre, and sqrt(0.25 - 0.09) = 0.4
  // gives 9.6. A ray that starts inside a shape reports no hit.
  const Case cases[] = {
      {"sphere head on", sphere, {0, 0, 0}, {0, 0, 1}, 100, 9.0f, {0, 0, -1}},
      {"sphere off centre", sphere, {0.6f, 0, 0}, {0, 0, 1}, 100, 10.0f - 0.8f, {0.6f, 0, -0.8f}},
      {"sphere passed by", sphere, {1.01f, 0, 0}, {0, 0, 1}, 100, std::nullopt, {}},
      {"sphere behind the ray", sphere, {0, 0, 20}, {0, 0, 1}, 100, std::nullopt, {}},
      {"sphere beyond the limit", sphere, {0, 0, 0}, {0, 0, 1}, 8.9f, std::nullopt, {}},
      {"from inside the sphere", sphere, {0, 0, 10}, {0, 0, 1}, 100, std::nullopt, {}},
      {"turned box on its edge", turnedBox, {0, 0, 0}, {0, 0, 1}, 100, 10.0f - 2 * kHalfRoot2, {0, 0, 0}},
      {"turned box on a face",
       turnedBox,
       {0.5f, 0, 0},
       {0, 0, 1},
       100,
       10.0f - (std::sqrt(2.0f) - 0.5f),
       {kHalfRoot2, 0, -kHalfRoot2}},
      {"turned box missed at its side", turnedBox, {1.45f, 0, 0}, {0, 0, 1}, 100, std::nullopt, {}},
      {"from inside the box", turnedBox, {0, 0, 10}, {1, 0, 0}, 100, std::nullopt, {}},
      {"capsule side", capsuleX, {1, 0, 0}, {0, 0, 1}, 100, 9.5f, {0, 0, -1}},
      {"capsule cap seen end on", capsuleX, {-10, 0, 10}, {1, 0, 0}, 100, 7.5f, {-1, 0, 0}},
      {"capsule rounded end", capsuleX, {2.3f, 0, 0}, {0, 0, 1}, 100, 10.0f - 0.4f, {0.6f, 0, -0.8f}},
      {"capsule passed beyond its cap", capsuleX, {2.6f, 0, 0}, {0, 0, 1}, 100, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The shape is given a unit direction, whereas the world's Raycast accepts one of any length.
    auto hit = c.shape.Raycast(c.origin, glm::normalize(c.direction), c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
    if (c.normal != Vec3(0)) ExpectVec(hit->normal, c.normal);
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
  }
}

TEST_F(Physics, PenetrationPushesTheFirstShapeOut) {
  Shape floorBox = Shape::Box({0, -0.5f, 0}, QuatIdentity(), {5, 0.5f, 5});  // top face at y = 0
  struct Case {
    const char* what;
    Shape s, other;
    // Shapes that are apart by no more than this still give a result, with the gap as a negative
    // depth: centres 2.05 apart with radii of 1 give -0.05.
    float margin;
    std::optional<float> depth;
    // Points the way the first shape must move, so swapping the two shapes flips it.
    Vec3 normal;
  };
  // With its centre 0.1 below the surface the sphere must rise by 0.1 + 0.5 = 0.6, not 0.4. The
  // tilted capsule's lower end is 0.2 beside and 0.3 above the box edge, so its depth is 0.5 -
  // 0.361 = 0.139 and its normal slants.
  const Case cases[] = {
      {"spheres side by side", Shape::Sphere({1.5f, 0, 0}, 1), Shape::Sphere({0, 0, 0}, 1), 0, 0.5f, {1, 0, 0}},
      {"spheres apart", Shape::Sphere({2.1f, 0, 0}, 1), Shape::Sphere({0, 0, 0}, 1), 0, std::nullopt, {}},
      {"spheres apart within the margin",
       Shape::Sphere({2.05f, 0, 0}, 1),
       Shape::Sphere({0, 0, 0}, 1),
       0.1f,
       -0.05f,
       {1, 0, 0}},
      {"sphere sunk into a floor", Shape::Sphere({1, 0.3f, 1}, 0.5f), floorBox, 0, 0.2f, {0, 1, 0}},
      {"sphere centre inside a floor", Shape::Sphere({1, -0.1f, 1}, 0.5f), floorBox, 0, 0.6f, {0, 1, 0}},
      {"floor under a sphere, seen from the floor", floorBox, Shape::Sphere({1, 0.3f, 1}, 0.5f), 0, 0.2f, {0, -1, 0}},
      {"capsule lying on a floor", Shape::Capsule({-2, 0.4f, 0}, {2, 0.4f, 0}, 0.5f), floorBox, 0, 0.1f, {0, 1, 0}},
      {"upright capsule against a wall",
       Shape::Capsule({0.7f, 0.5f, 0}, {0.7f, 1.5f, 0}, 0.5f),
       Shape::Box({1.5f, 1, 0}, QuatIdentity(), {0.5f, 1, 1}),
       0,
       0.2f,
       {-1, 0, 0}},
      {"capsule tilted over a box edge", Shape::Capsule({5.2f, 0.3f, 0}, {7.2f, 2.3f, 0}, 0.5f), floorBox, 0,
       0.5f - std::sqrt(0.2f * 0.2f + 0.3f * 0.3f), glm::normalize(Vec3(0.2f, 0.3f, 0))},
      {"crossed capsules",
       Shape::Capsule({0, 0.8f, -2}, {0, 0.8f, 2}, 0.5f),
       Shape::Capsule({-2, 0, 0}, {2, 0, 0}, 0.5f),
       0,
       0.2f,
       {0, 1, 0}},
      {"box resting into a floor", Shape::Box({0, 0.4f, 0}, QuatIdentity(), Vec3(0.5f)), floorBox, 0, 0.1f, {0, 1, 0}},
      {"turned box corner into a floor",
       Shape::Box({0, 0.6f, 0}, QuatFromEuler({0, 0, 45}), Vec3(0.5f)),
       floorBox,
       0,
       kHalfRoot2 - 0.6f,
       {0, 1, 0}},
      {"turned box clear of a floor",
       Shape::Box({0, 0.75f, 0}, QuatFromEuler({0, 0, 45}), Vec3(0.5f)),
       floorBox,
       0,
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pen = Shape::Penetrate(c.s, c.other, c.margin);
    ASSERT_EQ(pen.has_value(), c.depth.has_value());
    if (!pen) continue;
    EXPECT_NEAR(pen->depth, *c.depth, 1e-3f);
    ExpectVec(pen->normal, c.normal, 1e-3f);
    // A negative depth means a gap, which leaves nothing to push out of. The extra millimetre
    // below absorbs rounding.
    if (pen->depth > 0) {
      // Moving out along the normal by the depth leaves the two just touching.
      auto after = Shape::Penetrate(c.s.Translated(pen->normal * (pen->depth + 1e-3f)), c.other);
      EXPECT_FALSE(after.has_value() && after->depth > 1e-4f);
    }
  }
}

TEST_F(Physics, BoundsCoverTurnedBoxesAndCapsules) {
  // Turned by 45 degrees, half extents of 1 reach sqrt(2) along X and Z, while the height keeps
  // its 0.5. A capsule's bounds are those of its two end centres, grown by the radius.
  Bounds turned = Shape::Box({1, 2, 3}, QuatFromEuler({0, 45, 0}), {1, 0.5f, 1}).GetBounds();
  ExpectVec(turned.min, {1 - 2 * kHalfRoot2, 1.5f, 3 - 2 * kHalfRoot2});
  ExpectVec(turned.max, {1 + 2 * kHalfRoot2, 2.5f, 3 + 2 * kHalfRoot2});
  Bounds capsule = Shape::Capsule({0, 1, 0}, {2, 1, 0}, 0.5f).GetBounds();
  ExpectVec(capsule.min, {-0.5f, 0.5f, -0.5f});
  ExpectVec(capsule.max, {2.5f, 1.5f, 0.5f});
}

}  // namespace hedgerow::test
