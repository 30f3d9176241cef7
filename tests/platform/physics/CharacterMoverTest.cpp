/*
 * Checks how a CharacterMover carries an object through a scene of boxes above a ground plane at y
 * = 0. Each call to Move sweeps the capsule by the given offset, writes the resulting position to
 * the object and returns flags for the sides that were hit, while IsGrounded tells what the latest
 * move found underneath. With radius 0.5 and height 2, a standing capsule has its centre 1 above
 * the floor and stops 0.5 short of a wall.
 */
#include "PhysicsFixture.h"

namespace hedgerow::test {

TEST_F(Physics, MoverStopsAtAWallAndSlidesAlongIt) {
  Box("Wall", {5, 1, 0}, {1, 4, 40});              // near face at x = 4.5
  GameObject* player = Make("Player", {0, 1, 0});  // radius 0.5, height 2: standing on the plane
  auto* mover = player->AddComponent<CharacterMover>();

  uint32_t flags = mover->Move({10, 0, 0});
  EXPECT_NEAR(player->Position().x, 4.0f, 1e-3f);
  EXPECT_TRUE(flags & Collided::Sides);
  EXPECT_FALSE(flags & Collided::Above);

  // Already touching the wall at x = 4, the mover loses the x part of the diagonal and keeps the
  // full 10 along z. The wall reaches to z = 20, so it is still alongside at the end.
  mover->Move({10, 0, 10});
  EXPECT_NEAR(player->Position().x, 4.0f, 1e-3f);
  EXPECT_NEAR(player->Position().z, 10.0f, 1e-3f) << "the part along the wall is kept";
  EXPECT_NEAR(player->Position().y, 1.0f, 1e-4f);
  EXPECT_TRUE(mover->IsGrounded());
}

TEST_F(Physics, LongMoveDoesNotPassAThinWall) {
  Box("Fence", {5, 1, 0}, {0.1f, 4, 40});
  GameObject* player = Make("Player", {0, 1, 0});
  player->AddComponent<CharacterMover>()->Move({50, 0, 0});
  // The near face is at 5 - 0.05 = 4.95, less the radius of 0.5. Testing just the end point at x =
  // 50 would miss the fence altogether.
  EXPECT_NEAR(player->Position().x, 4.45f, 1e-3f);
}

TEST_F(Physics, MoverGroundedOnThePlaneAndOnACollider) {
  GameObject* player = Make("Player", {0, 3, 0});
  auto* mover = player->AddComponent<CharacterMover>();
  EXPECT_FALSE(mover->IsGrounded()) << "nothing is known before the first move";
  EXPECT_TRUE(mover->Move({0, -5, 0}) & Collided::Below);
  EXPECT_NEAR(player->Position().y, 1.0f, 1e-4f);
  EXPECT_TRUE(mover->IsGrounded());
  mover->Move({0, 0, 0});
  EXPECT_TRUE(mover->IsGrounded()) << "standing still is still standing";
  mover->Move({0, 1, 0});
  EXPECT_FALSE(mover->IsGrounded());

  Box("Platform", {10, 0.5f, 0}, {4, 1, 4});  // top at y = 1
  player->SetPosition({10, 3, 0});
  EXPECT_TRUE(mover->Move({0, -3, 0}) & Collided::Below);
  EXPECT_NEAR(player->Position().y, 2.0f, 1e-4f);
  EXPECT_TRUE(mover->IsGrounded());
  // The platform ends at x = 12 and the centre goes to 13, so even the capsule's edge at 12.5 is
  // past it.
  mover->Move({3, 0, 0});  // walks off the edge: the capsule no longer has the platform under it
  EXPECT_FALSE(mover->IsGrounded());

  Box("Ceiling", {20, 3.5f, 0}, {4, 1, 4});  // underside at y = 3
  player->SetPosition({20, 1, 0});
  uint32_t flags = mover->Move({0, 2, 0});
  EXPECT_TRUE(flags & Collided::Above);
  // The underside at 3 less half the height of 2 leaves the centre at y = 2, one unit of the two
  // asked for.
  EXPECT_NEAR(player->Position().y, 2.0f, 1e-4f);
  EXPECT_FALSE(mover->IsGrounded());
}

TEST_F(Physics, TriggersAndTheMoversOwnPartsDoNotStopIt) {
  // The zone covers x from 4 to 6, right across the way to x = 10. The gun overlaps the capsule
  // from the start, so counting it as an obstacle would hinder the move at once.
  Box("Zone", {5, 1, 0}, {2, 4, 4})->SetTrigger(true);
  GameObject* player = Make("Player", {0, 1, 0});
  auto* mover = player->AddComponent<CharacterMover>();
  Box("Gun", {0.8f, 1.2f, 0}, {1, 0.2f, 0.2f})->Object().SetParent(player);  // pokes out of the capsule
  mover->Move({10, 0, 0});
  EXPECT_NEAR(player->Position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(player->Position().y, 1.0f, 1e-4f);

  mover->SetEnabled(false);
  EXPECT_EQ(mover->Move({10, 0, 0}), Collided::None);
  EXPECT_NEAR(player->Position().x, 10.0f, 1e-4f) << "a disabled mover does not move";
}

}  // namespace hedgerow::test
