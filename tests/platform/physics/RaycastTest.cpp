#include <cmath>

#include "PhysicsFixture.h"

namespace hedgerow::test {

TEST_F(Physics, RayFindsTheNearestOfSeveralColliders) {
  // Joined farthest first, so the order of joining cannot explain the answer.
  GameObject* pipe = Make("Pipe", {0, 1, 14});
  auto* capsule = pipe->AddComponent<CapsuleCollider>();
  capsule->direction = 0;
  capsule->height = 4;
  Sphere("Ball", {0, 1, 10}, 1);
  BoxCollider* crate = Box("Crate", {0, 1, 6}, Vec3(1), {0, 45, 0});  // a vertical edge faces the ray

  auto hit = World().Raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Crate");
  EXPECT_EQ(hit->collider, crate);
  EXPECT_NEAR(hit->distance, 6 - std::sqrt(0.5f), 1e-4f);

  crate->SetEnabled(false);
  hit = World().Raycast({0, 1, 0}, {0, 0, 2});  // the direction need not be a unit vector
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Ball");
  EXPECT_NEAR(hit->distance, 9, 1e-4f);
  EXPECT_NEAR(hit->point.z, 9, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
  EXPECT_EQ(hit->rigidbody, nullptr);

  engine.Find("Ball")->SetActive(false);
  hit = World().Raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, pipe);
  EXPECT_NEAR(hit->distance, 13.5f, 1e-4f);

  auto all = World().RaycastAll({0, 1, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 1u) << "disabled and inactive colliders are out of every query";
}

TEST_F(Physics, RayRespectsLayerMaskAndMaxDistance) {
  Sphere("Ball", {0, 0, 5}, 1)->Object().SetLayer(8);
  Box("Crate", {0, 0, 10}, Vec3(1))->Object().SetLayer(13);
  struct Case {
    uint32_t mask;
    float maxDistance;
    const char* expected;  // "" for no hit
  };
  const Case cases[] = {
      {kAllLayers, PhysicsWorld::kNoLimit, "Ball"},
      {LayerMaskOf({13}), PhysicsWorld::kNoLimit, "Crate"},
      {LayerMaskOf({8, 13}), 3.9f, ""},
      {kAllLayers, 4.0f, "Ball"},
      {LayerMaskOf({0, 31}), PhysicsWorld::kNoLimit, ""},
      {LayerMaskOf({13}), 9.4f, ""},
      {LayerMaskOf({13}), 9.5f, "Crate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mask) + " within " + std::to_string(c.maxDistance));
    auto hit = World().Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask);
    EXPECT_EQ(hit ? hit->object->Name() : "", c.expected);
  }
}

TEST_F(Physics, RayPassesTriggersUnlessAskedAndForgetsWhatLeftTheWorld) {
  Box("Zone", {0, 0, 3}, Vec3(2))->isTrigger = true;
  GameObject* level = Make("Level", {0, 0, 0});
  GameObject* wall = Make("Wall", {0, 0, 10}, level);
  wall->AddComponent<BoxCollider>();

  EXPECT_EQ(World().Raycast({0, 0, 0}, {0, 0, 1})->object, wall);
  auto withTriggers = World().Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kNoLimit, kAllLayers, TriggerQuery::Collide);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->object->Name(), "Zone");
  auto all = World().RaycastAll({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kNoLimit, kAllLayers, TriggerQuery::Collide);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].object->Name(), "Zone");
  EXPECT_EQ(all[1].object, wall);

  level->SetActive(false);
  EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1})) << "a collider under an inactive parent";
  level->SetActive(true);
  EXPECT_EQ(World().Raycast({0, 0, 0}, {0, 0, 1})->object, wall);

  engine.Destroy(wall);
  engine.Step(0);
  EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(World().Colliders().size(), 1u);
}

TEST_F(Physics, RayFromInsideAColliderPassesOutThroughIt) {
  // A shot from the player's camera starts inside the player's own capsule.
  GameObject* player = Make("Player", {0, 1, 0});
  player->AddComponent<CharacterMover>();
  Box("Wall", {0, 1, 5}, Vec3(1));
  auto hit = World().Raycast({0, 1.5f, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Wall");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  auto fromOutside = World().Raycast({0, 1.5f, -3}, {0, 0, 1});
  ASSERT_TRUE(fromOutside);
  EXPECT_EQ(fromOutside->object, player);
  EXPECT_NEAR(fromOutside->distance, 2.5f, 1e-4f);
}

TEST_F(Physics, OverlapSphereFindsWhatReachesIntoIt) {
  Sphere("Ball", {3, 0, 0}, 0.5f)->Object().SetLayer(8);
  Box("Crate", {0, 0, 3}, Vec3(1))->Object().SetLayer(13);
  Sphere("Zone", {0, 0, -3}, 1)->isTrigger = true;
  Sphere("Far", {0, 9, 0}, 1);
  auto names = [](const std::vector<Collider*>& found) {
    Strings out;
    for (Collider* c : found) out.push_back(c->Object().Name());
    return out;
  };
  EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 2.6f)), (Strings{"Ball", "Crate"}));
  EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 2.6f, LayerMaskOf({13}))), (Strings{"Crate"}));
  EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 2.6f, kAllLayers, TriggerQuery::Collide)),
            (Strings{"Ball", "Crate", "Zone"}));
  EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, 1.9f, kAllLayers, TriggerQuery::Collide).empty());
}

}  // namespace hedgerow::test
