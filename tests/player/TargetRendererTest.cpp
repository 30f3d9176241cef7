/*
 * Switches the shared see-through flag from frame to frame and checks that the target's material
 * and both its colliders follow it. With the view on, the outline material is shown and the
 * colliders are off; with it off, the normal material and the colliders return. The work is done
 * on a change only, which the renderer's count of material changes makes visible.
 */
#include <string>

#include "PlayerVehicleFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/TargetRenderer.h"

namespace hedgerow::test {
namespace {

class TargetRendererTest : public PlayerVehicleTest {};

TEST_F(TargetRendererTest, EachChangeOfTheSeeThroughViewSwapsMaterialAndCollidersOnce) {
  Load(R"({"objects": [
    {"name": "Target", "components": [{"type": "MeshRenderer", "materials": ["Plain"]},
      {"type": "BoxCollider"}, {"type": "MeshCollider"},
      {"type": "TargetRenderer", "outlineMaterial": "Outline", "normalMaterial": "Stone", "s": "Outlined"}]}
  ]})");
  auto* renderer = Get<MeshRenderer>("Target");
  auto* box = Get<BoxCollider>("Target");
  auto* mesh = Get<MeshCollider>("Target");
  box->SetEnabled(false);  // as the view leaves them, to show the first frame
                           // putting them back
  mesh->SetEnabled(false);
  struct Case {
    bool transparent;
    const char* material;
    bool colliders;
    // A running total, which tells a repeated assignment from none: switching the view on raises
    // it from 1 to 2, and the next frame with the view still on leaves it at 2.
    int changes;  // material changes so far
  };
  const Case frames[] = {
      {false, "Stone", true, 1},  // the first frame with the view off restores
                                  // the normal look
      {false, "Stone", true, 1},
      {true, "Outline", false, 2},
      {true, "Outline", false, 2},
      {false, "Stone", true, 3},
      {true, "Outline", false, 4},
      {false, "Stone", true, 5},
  };
  int frame = 0;
  for (const Case& c : frames) {
    SCOPED_TRACE("frame " + std::to_string(++frame));
    Constants::transparent = c.transparent;
    Steps(1);
    EXPECT_EQ(renderer->GetMaterial().name, c.material);
    EXPECT_EQ(box->Enabled(), c.colliders);
    EXPECT_EQ(mesh->Enabled(), c.colliders);
    EXPECT_EQ(renderer->MaterialChanges(), c.changes);
  }
}

// The target has neither collider, and the material must still be swapped in the first step.
TEST_F(TargetRendererTest, WorksWithoutColliders) {
  Load(R"({"objects": [
    {"name": "Target", "components": [{"type": "MeshRenderer"},
      {"type": "TargetRenderer", "outlineMaterial": "Outline", "normalMaterial": "Stone"}]}
  ]})");
  Constants::transparent = true;
  Steps(1);
  EXPECT_EQ(Get<MeshRenderer>("Target")->GetMaterial().name, "Outline");
}

}  // namespace
}  // namespace hedgerow::test
