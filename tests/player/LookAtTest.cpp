/*
 * Checks that the arrow stays active in modes 0, 3 and 4 and is switched off in the others, and
 * that it turns towards its target on each frame. The mode is a class-wide value and is set before
 * the scene loads.
 */
#include <string>

#include "PlayerVehicleFixture.h"
#include "player/LookAt.h"

namespace hedgerow::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Cover", "position": [10, 0, 0]},
  {"name": "Cover2", "position": [0, 0, -10]},
  {"name": "Arrow", "position": [0, 0, 0], "components": [{"type": "LookAt", "m_target": "@Cover"}]}
]})";

class LookAtTest : public PlayerVehicleTest {};

TEST_F(LookAtTest, TheArrowIsOnlyKeptInTheSoldierChaptersWithCovers) {
  for (int mode = 0; mode <= 9; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Constants::modeSelection_Index = mode;
    Load(kScene);
    Steps(1);
    const bool kept = mode == 0 || mode == 3 || mode == 4;
    EXPECT_EQ(At("Arrow")->ActiveSelf(), kept);
    // A cover's trigger shows it again: it is gone again in the next frame outside its modes.
    At("Arrow")->SetActive(true);
    Steps(2);
    EXPECT_EQ(At("Arrow")->ActiveSelf(), kept);
  }
}

TEST_F(LookAtTest, TheArrowFacesItsTargetEveryFrameAndTakesANewOne) {
  // Mode 3 is one of those that keep the arrow. From the origin, Cover at +x gives a forward of
  // +x, its move to z 10 gives +z, and Cover2 at z -10 gives -z.
  Constants::modeSelection_Index = 3;
  Load(kScene);
  Steps(1);
  GameObject* arrow = At("Arrow");
  EXPECT_NEAR(arrow->Forward().x, 1, 1e-4f);
  At("Cover")->SetPosition({0, 0, 10});
  Steps(1);
  EXPECT_NEAR(arrow->Forward().z, 1, 1e-4f) << "it keeps facing a target that moves";
  ASSERT_TRUE(arrow->GetComponent<LookAt>()->CallOperation("Update_Target", Arg::Object(At("Cover2"))));
  Steps(1);
  EXPECT_NEAR(arrow->Forward().z, -1, 1e-4f);
}

}  // namespace
}  // namespace hedgerow::test
