/*
 * Checks ray, sphere and box queries first on small scenes whose answers can be worked out by
 * hand, then on a large random one against a plain search of the same colliders. The fixture's
 * Make, Box and Sphere build the scene and World() answers the queries. Several tests change a
 * collider and ask again with no step between, so an answer has to follow the current state of the
 * objects. The last test runs the same queries with gridQueries on and off, while the scenery
 * moves, changes shape and leaves the world.
 */
#include <cmath>
#include <random>
#include <string>

#include "PhysicsFixture.h"

namespace hedgerow::test {

TEST_F(Physics, RayFindsTheNearestOfSeveralColliders) {
  // Joined farthest first, so the order of joining cannot explain the answer.
  GameObject* pipe = Make("Pipe", {0, 1, 14});
  auto* capsule = pipe->AddComponent<CapsuleCollider>();
  // Direction 0 lays the capsule along X, across the ray, so the ray meets its side at z = 13.5,
  // half a metre before its axis.
  capsule->SetDirection(0);
  capsule->SetHeight(4);
  Sphere("Ball", {0, 1, 10}, 1);
  BoxCollider* crate = Box("Crate", {0, 1, 6}, Vec3(1), {0, 45, 0});  // a vertical edge faces the ray

  auto hit = World().Raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Crate");
  EXPECT_EQ(hit->collider, crate);
  // The box is 1 m wide and turned by 45 degrees, so its edge stands half a diagonal, sqrt(0.5) or
  // about 0.707, in front of the centre: 6 - 0.707 = 5.293.
  EXPECT_NEAR(hit->distance, 6 - std::sqrt(0.5f), 1e-4f);

  // No step runs between this change and the next ray, so the query itself must leave the disabled
  // collider out.
  crate->SetEnabled(false);
  hit = World().Raycast({0, 1, 0}, {0, 0, 2});  // the direction need not be a unit vector
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Ball");
  // The distance is in metres whatever the length of the direction: 10 - 1 = 9. Counted in lengths
  // of {0, 0, 2} it would be 4.5.
  EXPECT_NEAR(hit->distance, 9, 1e-4f);
  EXPECT_NEAR(hit->point.z, 9, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
  EXPECT_EQ(hit->rigidbody, nullptr);

  // Deactivating the object takes its collider out as surely as disabling the collider did for the
  // crate.
  engine.Find("Ball")->SetActive(false);
  hit = World().Raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, pipe);
  EXPECT_NEAR(hit->distance, 13.5f, 1e-4f);

  auto all = World().RaycastAll({0, 1, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 1u) << "disabled and inactive colliders are out of every query";
}

TEST_F(Physics, RayRespectsLayerMaskAndMaxDistance) {
  // The near surfaces lie at 5 - 1 = 4 and 10 - 0.5 = 9.5. The limits below sit on them and just
  // short of them, so a hit at exactly the maximum distance counts.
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
  // The trigger's near face is at z = 2, in front of the wall, so it must come first once triggers
  // are asked for and be absent otherwise.
  Box("Zone", {0, 0, 3}, Vec3(2))->SetTrigger(true);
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
  // A frame of zero length lets the destruction take effect before the world is asked again. The
  // one collider then left is the trigger Zone, which a default ray passes.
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
  // From z = -3 the player is hit at z = -0.5. The miss above therefore comes from starting
  // inside, not from movers being left out of queries.
  auto fromOutside = World().Raycast({0, 1.5f, -3}, {0, 0, 1});
  ASSERT_TRUE(fromOutside);
  EXPECT_EQ(fromOutside->object, player);
  EXPECT_NEAR(fromOutside->distance, 2.5f, 1e-4f);
}

TEST_F(Physics, OverlapSphereFindsWhatReachesIntoIt) {
  Sphere("Ball", {3, 0, 0}, 0.5f)->Object().SetLayer(8);
  Box("Crate", {0, 0, 3}, Vec3(1))->Object().SetLayer(13);
  Sphere("Zone", {0, 0, -3}, 1)->SetTrigger(true);
  Sphere("Far", {0, 9, 0}, 1);
  auto names = [](const std::vector<Collider*>& found) {
    Strings out;
    for (Collider* c : found) out.push_back(c->Object().Name());
    return out;
  };
  // The nearest points are 2.5 m away for Ball and Crate, 2 m for Zone and 8 m for Far, so a
  // radius of 2.6 reaches the first three and 1.9 reaches none. The lists are compared in order,
  // here the order in which the objects were made.
  EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 2.6f)), (Strings{"Ball", "Crate"}));
  EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 2.6f, LayerMaskOf({13}))), (Strings{"Crate"}));
  EXPECT_EQ(names(World().OverlapSphere({0, 0, 0}, 2.6f, kAllLayers, TriggerQuery::Collide)),
            (Strings{"Ball", "Crate", "Zone"}));
  EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, 1.9f, kAllLayers, TriggerQuery::Collide).empty());
}

// Queries through the statics' grid answer as a test of every collider does, in the same order and
// with the same ties, however the scenery moved or changed since the last step.
TEST_F(Physics, QueriesThroughTheGridAnswerAsATestOfEveryCollider) {
  // The fixed seed makes a run repeatable. All draws share one sequence, so adding or removing a
  // single uni() call changes the scenery and queries that follow it.
  std::mt19937 rng(17);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  std::vector<GameObject*> roots;
  std::vector<Collider*> parts;
  for (int i = 0; i < 150; ++i) {
    GameObject* root = Make("Root" + std::to_string(i), {uni(-60, 60), 0, uni(-60, 60)});
    roots.push_back(root);
    // A root gets one to three parts, and i + k picks the kind: root 2 carries a capsule, a box
    // and a sphere. The 150 roots make 300 parts.
    for (int k = 0; k <= i % 3; ++k) {
      GameObject* part = Make("Part", {}, root);
      part->SetLocalPosition({uni(-1, 1), uni(0, 2), uni(-1, 1)});
      part->SetLayer(i % 4);
      Collider* c = nullptr;
      if ((i + k) % 3 == 0) {
        auto* box = part->AddComponent<BoxCollider>();
        box->SetSize({uni(0.2f, 3), uni(0.2f, 3), uni(0.2f, 3)});
        c = box;
      } else if ((i + k) % 3 == 1) {
        auto* sphere = part->AddComponent<SphereCollider>();
        sphere->SetRadius(uni(0.1f, 1.5f));
        c = sphere;
      } else {
        auto* capsule = part->AddComponent<CapsuleCollider>();
        capsule->SetDirection(k);
        c = capsule;
      }
      c->SetTrigger(i % 7 == 0);
      parts.push_back(c);
    }
    // A part of NaNs beside the others: the root's listing must still meet them.
    if (i % 10 == 0) Make("Broken", {}, root)->AddComponent<SphereCollider>()->SetRadius(NAN);
  }
  Box("TwinA", {5, 1, 5}, Vec3(1));  // two boxes in one place: rays meet both at one distance
  Box("TwinB", {5, 1, 5}, Vec3(1));
  Box("Slab", {0, -0.5f, 0}, {300, 1, 300});  // too wide for the cells
  Box("Broken", {8, 1, 8}, Vec3(NAN));        // bounds of NaNs are left to the exact tests
  for (int i = 0; i < 4; ++i)
    Make("Walker" + std::to_string(i), {uni(-40, 40), 1, uni(-40, 40)})->AddComponent<CharacterMover>();

  size_t met = 0;
  // Asks each query twice of an unchanged world, first with the grid and then without it. The
  // caller moves things beforehand; nothing may change between the two halves, or the comparison
  // means nothing.
  auto compare = [&](const char* when) {
    SCOPED_TRACE(when);
    for (int q = 0; q < 150; ++q) {
      Vec3 origin{uni(-70, 70), uni(0.1f, 3), uni(-70, 70)};
      Vec3 dir{uni(-1, 1), uni(-0.3f, 0.3f), uni(-1, 1)};
      // Every tenth ray is aimed at the twin boxes, whose shared near face is 14.5 m away. Random
      // rays would seldom test how a tie is broken.
      if (q % 10 == 0) origin = {5, 1, -10}, dir = {0, 0, 1};
      float distance = q % 5 == 0 ? PhysicsWorld::kNoLimit : uni(0, 90);
      Vec3 center{uni(-70, 70), uni(0, 3), uni(-70, 70)};
      float radius = uni(0, 6);
      Bounds box{center - Vec3(uni(0, 4)), center + Vec3(uni(0, 4))};
      // The mask 0b0101 admits layers 0 and 2, while the parts are spread over layers 0 to 3, so a
      // third of the queries must filter out some of what they meet.
      uint32_t mask = q % 3 ? kAllLayers : 0b0101u;
      for (TriggerQuery t : {TriggerQuery::Ignore, TriggerQuery::Collide}) {
        World().gridQueries = true;
        auto hit = World().Raycast(origin, dir, distance, mask, t);
        auto all = World().RaycastAll(origin, dir, distance, mask, t);
        auto near = World().OverlapSphere(center, radius, mask, t);
        auto in = World().CollidersIn(box, t);
        // The flag stays off to the end of this pass, because the sphere and box queries are
        // repeated inside the expectations below. The next pass turns it on again.
        World().gridQueries = false;
        auto hitAll = World().Raycast(origin, dir, distance, mask, t);
        auto allAll = World().RaycastAll(origin, dir, distance, mask, t);
        // A failed ASSERT leaves only this lambda, not the test. It guards the reading of hitAll
        // below, as the size check guards the indexing of allAll.
        ASSERT_EQ(hit.has_value(), hitAll.has_value()) << "ray " << q;
        if (hit) {
          EXPECT_EQ(hit->collider, hitAll->collider) << "ray " << q;
          // Compared exactly, with no tolerance: the grid may choose which colliders are tested,
          // but must not alter the result.
          EXPECT_EQ(hit->distance, hitAll->distance) << "ray " << q;
        }
        ASSERT_EQ(all.size(), allAll.size()) << "ray " << q;
        for (size_t k = 0; k < all.size(); ++k) {
          EXPECT_EQ(all[k].collider, allAll[k].collider) << "ray " << q << " hit " << k;
          EXPECT_EQ(all[k].distance, allAll[k].distance) << "ray " << q << " hit " << k;
        }
        EXPECT_EQ(near, World().OverlapSphere(center, radius, mask, t)) << "sphere " << q;
        EXPECT_EQ(in, World().CollidersIn(box, t)) << "box " << q;
        met += all.size() + near.size() + in.size();
      }
    }
  };

  Steps(1);
  compare("after a step");
  // Without a step between: some roots walk a little, some jump, turn or grow, parts move under
  // their roots, and shape fields and trigger flags change.
  for (size_t i = 0; i < roots.size(); ++i) {
    // The groups overlap on purpose of the remainders: root 25 walks, is scaled and has its first
    // part moved, since 25 % 5 = 0, 25 % 11 = 3 and 25 % 7 = 4.
    GameObject* r = roots[i];
    if (i % 5 == 0) r->SetPosition(r->Position() + Vec3(uni(-1, 1), 0, uni(-1, 1)));
    if (i % 5 == 1) r->SetPosition({uni(-60, 60), 0, uni(-60, 60)});
    if (i % 5 == 2) r->SetEulerAngles({0, uni(0, 360), 0});
    if (i % 11 == 3) r->SetLocalScale(Vec3(uni(0.5f, 2)));
    if (i % 7 == 4) r->Child(0)->SetLocalPosition({uni(-3, 3), 1, uni(-3, 3)});
  }
  // A box can grow here to 12 m on a side, far beyond the bounds it had at the last step.
  for (size_t i = 0; i < parts.size(); i += 4) {
    parts[i]->SetCenter({uni(-2, 2), 0, uni(-2, 2)});
    parts[i]->SetTrigger(!parts[i]->IsTrigger());
    if (auto* box = dynamic_cast<BoxCollider*>(parts[i])) box->SetSize(box->Size() * 4.0f);
  }
  compare("moved and changed since the step");
  // The roots walk on over several steps, so the world follows them loosely, and beyond.
  // Midway, fields change under roots that are followed loosely, and some colliders leave the
  // world just after a change (and one comes back).
  for (int s = 0; s < 6; ++s) {
    Steps(1);
    // Moving after the step leaves the even roots about 1.6 m from where that step saw them when
    // compare runs.
    for (size_t i = 0; i < roots.size(); i += 2) roots[i]->SetPosition(roots[i]->Position() + Vec3(1.5f, 0, -0.5f));
    if (s == 3)
      for (size_t i = 1; i < parts.size(); i += 3) {
        parts[i]->SetCenter({uni(-2, 2), uni(0, 1), uni(-2, 2)});
        // Indices run 1, 4, 7, 10 and so on, so 1, 10, 19 are disabled right after their centre
        // changed. Part 10 is enabled again at once, with no step in between.
        if (i % 9 == 1) parts[i]->SetEnabled(false);
        if (i == 10) parts[i]->SetEnabled(true);
      }
    compare("walking");
  }
  // Two empty answers also agree, so the total guards against queries that match only because they
  // found nothing.
  EXPECT_GT(met, 2000u) << "the queries met little: the fixture no longer shows much";
}

}  // namespace hedgerow::test
