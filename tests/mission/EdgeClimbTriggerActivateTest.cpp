/*
 * Checks that a body entering the ledge's trigger enables a second trigger that the scene leaves
 * disabled. The walker starts 20 units away, and one step shows that nothing happens yet. It is
 * then set down at the origin, where the ledge is, and the next step has to notice the overlap.
 */
#include "MissionLevelFixture.h"
#include "mission/EdgeClimbTriggerActivate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace hedgerow::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Ledge", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "@Climb:BoxCollider"}]},
  {"name": "Climb", "position": [0, 3, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false}]},
  {"name": "Walker", "position": [0, 0, 20], "components": [{"type": "Rigidbody", "isKinematic": true},
                                                            {"type": "BoxCollider"}]}
]})";

using EdgeClimbTriggerActivate = MissionLevelTest;

TEST_F(EdgeClimbTriggerActivate, AnEntryEnablesTheClimbingTrigger) {
  Play(kScene);
  BoxCollider* climb = At("Climb")->GetComponent<BoxCollider>();
  engine.Step(0.1);
  EXPECT_FALSE(climb->Enabled()) << "nothing inside yet";
  At("Walker")->SetPosition({0, 0, 0});
  engine.Step(0.1);
  EXPECT_TRUE(climb->Enabled());
}

}  // namespace
}  // namespace hedgerow::test
