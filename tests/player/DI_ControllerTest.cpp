/*
 * Plays one scene in which the same controller stands on the ground with one object and starts 30
 * up in the air with another, then compares how stick, gravity and jump button act on each. Play
 * already runs the first frame, so input set after it counts from the frames stepped next.
 */
#include "PlayerFixture.h"
#include "platform/physics/CharacterMover.h"
#include "player/DI_Controller.h"

namespace hedgerow::test {
namespace {

class DI_ControllerTest : public PlayerTest {};

// The ground plane is at height 0; the mover (height 2) stands at 1.
const char* kScene = R"({"objects": [
  {"name": "Mover", "position": [0, 1, 0], "rotation": [0, 90, 0],
   "components": [{"type": "CharacterMover"}, {"type": "DI_Controller"}]},
  {"name": "Faller", "position": [20, 30, 0], "components": [{"type": "CharacterMover"}, {"type": "DI_Controller"}]}
]})";

TEST_F(DI_ControllerTest, WalksAlongItsOwnFacingAndFallsWithItsGravity) {
  Play(kScene);
  In().SetAxis("Vertical", 1.0f);
  Seconds(1.0);
  GameObject* mover = At("Mover");
  EXPECT_NEAR(mover->Position().x, 6.0f, 0.3f) << "turned 90 degrees: forward is +x, at speed 6";
  EXPECT_NEAR(mover->Position().z, 0.0f, 1e-3f);
  EXPECT_NEAR(mover->Position().y, 1.0f, 1e-3f);

  GameObject* faller = At("Faller");
  auto* falling = faller->GetComponent<DI_Controller>();
  EXPECT_LT(faller->Position().y, 30.0f - 8.0f) << "about g t^2 / 2 = 10 after a second";
  // moveDirection.y holds the fall speed, negative downwards. The 10 units fallen in one second
  // mean a gravity of 20, so it is near -20 here.
  EXPECT_LT(falling->moveDirection.y, -18.0f);
  EXPECT_NEAR(faller->Position().x, 20.0f, 1e-3f) << "in the air the stick does not steer";
}

TEST_F(DI_ControllerTest, JumpsOnlyFromTheGround) {
  Play(kScene);
  In().SetButton("Jump", true);
  Frames(5);
  EXPECT_GT(At("Mover")->Position().y, 1.2f);
  EXPECT_LT(At("Faller")->GetComponent<DI_Controller>()->moveDirection.y, 0.0f);
}

}  // namespace
}  // namespace hedgerow::test
