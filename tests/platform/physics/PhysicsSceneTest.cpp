/*
 * Loads a scene from JSON text and checks that the settings reach the physics components, partly
 * through their getters and partly by casting rays at the resulting shapes. The scene is added to
 * the engine's content under a name, loaded, and brought in with a step of no time before objects
 * are looked up. The second half steps the physics for trigger events, then replaces the scene
 * with an empty one to see that colliders and bodies are gone and no exit events were sent.
 */
#include "PhysicsFixture.h"
#include "platform/engine/Json.h"

namespace hedgerow::test {
namespace {

// Placement matters to the checks: Off stands between the origin and Crate on the +Z ray, Zone and
// Player share one position so that they overlap from the first step, and Hook has a collider but
// no body of its own.
const char* kRange = R"({"objects": [
  {"name": "Crate", "layer": 8, "position": [0, 1, 10], "scale": [2, 2, 2],
   "components": [{"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0.25]}]},
  {"name": "Zone", "position": [0, 1, -10],
   "components": [{"type": "SphereCollider", "radius": 1.5, "isTrigger": true}, {"type": "EventLog"}]},
  {"name": "Pipe", "position": [10, 1, 0],
   "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2}]},
  {"name": "Off", "position": [0, 1, 5], "components": [{"type": "BoxCollider", "enabled": false}]},
  {"name": "Crane", "position": [0, 8, 0],
   "components": [{"type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.1, "isKinematic": true,
                   "useGravity": false, "freezeRotation": true, "velocity": [1, 0, 0], "angularVelocity": [0, 2, 0]}],
   "children": [{"name": "Hook", "position": [0, -1, 0], "components": [{"type": "SphereCollider", "radius": 0.3}]}]},
  {"name": "Player", "tag": "Player", "position": [0, 1, -10],
   "components": [{"type": "CharacterMover", "radius": 0.4, "height": 1.8, "skinWidth": 0.05, "center": [0, 0.1, 0]},
                  {"type": "EventLog"}]}
]})";

}  // namespace

TEST_F(Physics, SceneFileConfiguresColliders) {
  engine.GetContent().AddScene("Range", kRange);
  engine.GetContent().AddScene("Empty", R"({"objects": []})");
  ASSERT_TRUE(engine.LoadScene("Range"));
  engine.Step(0);

  auto* crate = engine.Find("Crate")->GetComponent<BoxCollider>();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Size(), Vec3(1));
  EXPECT_EQ(crate->Center(), Vec3(0, 0, 0.25f));
  EXPECT_FALSE(crate->IsTrigger());
  // The centre offset of 0.25 doubles with the scale, putting the box's middle at z = 10.5. Its
  // half size is then 1, so the near face is at 9.5. With a mask for layer 0 alone the same ray
  // finds nothing, since Crate is on layer 8.
  auto hit = World().Raycast({0, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit) << "the disabled box in front is not in the world";
  EXPECT_EQ(hit->collider, crate);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f) << "scaled by 2, its centre moved by the scaled offset";
  EXPECT_FALSE(World().Raycast({0, 1, 0}, {0, 0, 1}, PhysicsWorld::kNoLimit, LayerMaskOf({0})));

  auto* pipe = engine.Find("Pipe")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(pipe->Direction(), 2);
  // A height of 3 along Z runs from z = -1.5 to 1.5, which is 8.5 from the ray's start at -10. The
  // ray from above meets the side instead, at y = 1 + 0.25, after 3.75.
  EXPECT_NEAR(World().Raycast({10, 1, -10}, {0, 0, 1})->distance, 8.5f, 1e-4f) << "lies along Z";
  EXPECT_NEAR(World().Raycast({10, 5, 0}, {0, -1, 0})->distance, 3.75f, 1e-4f);

  auto* crane = engine.Find("Crane")->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(crane->mass, 3);
  EXPECT_FLOAT_EQ(crane->drag, 0.5f);
  EXPECT_FLOAT_EQ(crane->angularDrag, 0.1f);
  EXPECT_TRUE(crane->isKinematic);
  EXPECT_FALSE(crane->useGravity);
  EXPECT_TRUE(crane->freezeRotation);
  EXPECT_EQ(crane->velocity, Vec3(1, 0, 0));
  EXPECT_EQ(crane->angularVelocity, Vec3(0, 2, 0));
  // The collider belongs to the nearest body above it, here that of its parent.
  EXPECT_EQ(engine.Find("Crane/Hook")->GetComponent<SphereCollider>()->AttachedRigidbody(), crane);

  auto* mover = engine.Find("Player")->GetComponent<CharacterMover>();
  EXPECT_FLOAT_EQ(mover->Radius(), 0.4f);
  EXPECT_FLOAT_EQ(mover->Height(), 1.8f);
  EXPECT_FLOAT_EQ(mover->skinWidth, 0.05f);
  // The centre is at 1 + 0.1 = 1.1 and half the height is 0.9, giving 0.2 to 2.0. The skin of 0.05
  // is not part of this shape, or the bounds would miss by far more than the tolerance.
  Shape capsule = mover->WorldShape();
  EXPECT_NEAR(capsule.GetBounds().min.y, 0.2f, 1e-4f);
  EXPECT_NEAR(capsule.GetBounds().max.y, 2.0f, 1e-4f);

  Json dumped = engine.Dump(*engine.Find("Crate"));
  EXPECT_EQ(dumped["components"][0]["type"], "BoxCollider");
  // 0.25 has an exact binary form, so the dumped numbers can be compared without a tolerance.
  EXPECT_EQ(dumped["components"][0]["center"], Json::array({0.0f, 0.0f, 0.25f}));

  Steps(1);
  // Both sides of the overlap are told, and the order is part of the check. Take also empties the
  // log, so what is read after the unload can come only from the steps that follow.
  EXPECT_EQ(Take(), (Strings{"Zone.TriggerEnter(Player)", "Player.TriggerEnter(Zone)"}));
  EXPECT_EQ(engine.Find("Crane")->Position(), Vec3(0, 8, 0)) << "a kinematic body keeps still whatever its velocity";

  ASSERT_TRUE(engine.LoadScene("Empty"));
  engine.Step(0);  // no physics step: the load alone
  Steps(2);
  EXPECT_TRUE(Take().empty()) << "unloading a scene sends no exits";
  EXPECT_TRUE(World().Colliders().empty());
  EXPECT_TRUE(World().Bodies().empty());
}

}  // namespace hedgerow::test
