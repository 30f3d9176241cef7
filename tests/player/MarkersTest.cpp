/*
 * Checks three small marker components: one that spins its object, one that hides its renderer in
 * play, and one that describes a mark for the editor. Each test loads its own scene, and the last
 * reads the mark directly without stepping any further frames.
 */
#include <string>

#include "PlayerVehicleFixture.h"
#include "platform/render/MeshRenderer.h"
#include "player/Gizmo.h"
#include "player/RotatObject.h"
#include "player/Waypoint.h"

namespace hedgerow::test {
namespace {

class MarkersTest : public PlayerVehicleTest {};

TEST_F(MarkersTest, ASpinningMarkerTurnsAFixedStepPerFrameAboutItsOwnAxes) {
  // Rolled onto its side, its own up axis is world −X: turning about it points its nose up, where a
  // turn about world up would point it sideways.
  Load(R"({"objects": [{"name": "Star", "rotation": [0, 0, 90],
    "components": [{"type": "RotatObject", "rotateAxes": [0, 1, 0]}]}]})");
  GameObject* star = At("Star");
  // The frame lengths add up to 1.21 s and differ widely, so a turn scaled by time would miss the
  // 90 degrees that nine fixed steps give.
  for (double frame : {0.01, 0.5, 0.02, 0.2, 0.05, 0.3, 0.02, 0.01, 0.1}) engine.Step(frame);
  // Nine frames of 10 degrees, whatever their length.
  EXPECT_NEAR(star->Forward().y, 1, 1e-4f);
}

TEST_F(MarkersTest, RoutePointsAreInvisibleInPlay) {
  Load(R"({"objects": [
    {"name": "Point", "components": [{"type": "MeshRenderer"}, {"type": "Waypoint"}]},
    {"name": "Bare", "components": [{"type": "Waypoint"}]},
    {"name": "Rock", "components": [{"type": "MeshRenderer"}]}]})");
  // Bare has no renderer to hide, and its frame must run all the same. Hiding affects the renderer
  // of the waypoint's own object, so Rock stays visible.
  Steps(1);
  EXPECT_FALSE(Get<MeshRenderer>("Point")->IsVisible());
  EXPECT_TRUE(Get<MeshRenderer>("Rock")->IsVisible());
  EXPECT_TRUE(At("Bare")->ActiveSelf());
}

TEST_F(MarkersTest, EditorMarksACentreOfMassAsASmallRedSphereAndTheRestAsCubes) {
  Load(R"({"objects": [
    {"name": "COM", "components": [{"type": "Gizmo", "color": [0, 1, 0, 1]}]},
    {"name": "Spawn", "components": [{"type": "Gizmo", "color": [0, 0, 1, 1]}]}]})");
  struct Case {
    const char* object;
    GizmoMark::Shape shape;
    Color color;
    float size;
  };
  const Case cases[] = {
      {"COM", GizmoMark::Shape::Sphere, {1, 0, 0, 1}, 0.01f},
      {"Spawn", GizmoMark::Shape::WireCube, {0, 0, 1, 1}, 1.0f},
  };
  // COM is green in the scene but must come out red and small, so its name overrides the colour
  // set there. Spawn keeps its own blue.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const GizmoMark mark = Get<Gizmo>(c.object)->Mark();
    EXPECT_EQ(mark.shape, c.shape);
    EXPECT_EQ(mark.color, c.color);
    EXPECT_FLOAT_EQ(mark.size, c.size);
  }
  EXPECT_EQ(TypeOf<Gizmo>().hooks, 0u) << "nothing of it runs in play";
}

}  // namespace
}  // namespace hedgerow::test
