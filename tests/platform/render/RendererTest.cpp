/*
 * Checks the renderer components on two objects loaded from a JSON scene: "Target" with two
 * materials and "Laser" with a two-point line in object space. The tests look the components up by
 * object name, change them through their methods, and read the result from fields, the change
 * counter, the log or the engine's dump. The material catalogue is tested on its own as an engine
 * system.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialCatalogue.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RegisterRender.h"

namespace hedgerow::test {

class RendererTest : public ::testing::Test {
 protected:
  static EngineOptions NoContent() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  void SetUp() override {
    RegisterRenderComponents(engine.Types());
    engine.GetContent().AddScene("Targets", R"({"objects": [
      {"name": "Target", "components": [{"type": "MeshRenderer", "materials": ["Camo", "Metal"]}]},
      {"name": "Laser", "position": [0, 1, 0], "components": [{"type": "LineRenderer", "useWorldSpace": false,
        "positions": [[0, 0, 0], [0, 0, 10]], "startWidth": 0.05, "startColor": "#ff0000"}]}
    ]})");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use what Find
    // returns without checking it.
    ASSERT_TRUE(engine.LoadScene("Targets"));
    engine.Step(0.0);
  }
  Engine engine{NoContent()};
};

TEST_F(RendererTest, SwappingMaterialsCountsOnlyRealChanges) {
  auto* r = engine.Find("Target")->GetComponent<Renderer>();
  ASSERT_NE(r, nullptr) << "a mesh renderer is found as a renderer";
  EXPECT_EQ(r->GetMaterial().name, "Camo");

  // See-through view on, on again, off: two changes, and the second material is left alone.
  r->SetMaterial(MaterialRef{"Outline"});
  r->SetMaterial(MaterialRef{"Outline"});
  r->SetMaterial(MaterialRef{"Camo"});
  EXPECT_EQ(r->MaterialChanges(), 2);
  EXPECT_EQ(r->materials, (std::vector<MaterialRef>{{"Camo"}, {"Metal"}}));

  // Replaces the whole list, dropping "Metal", and counts as one change, from 2 to 3.
  r->SetMaterials({{"BrakeOn"}});
  EXPECT_EQ(r->GetMaterial().name, "BrakeOn");
  EXPECT_EQ(r->MaterialChanges(), 3);
  // Runs the operation by name with a string argument. The list was cut to one entry above, so the
  // dump shows just the new material.
  EXPECT_TRUE(r->CallOperation("SetMaterial", Arg::String("BrakeOff")));
  EXPECT_EQ(engine.Dump(r->Object())["components"][0]["materials"], Json::array({"BrakeOff"}));
}

TEST_F(RendererTest, EmptyRendererTakesItsFirstMaterial) {
  auto* r = engine.CreateObject("Bare")->AddComponent<Renderer>();
  EXPECT_TRUE(r->GetMaterial().Empty());
  // With no first slot to overwrite, the call has to create one.
  r->SetMaterial(MaterialRef{"Glass"});
  EXPECT_EQ(r->materials.size(), 1u);
  EXPECT_EQ(r->GetMaterial().name, "Glass");
}

TEST_F(RendererTest, HiddenRendererIsNotVisible) {
  auto* r = engine.Find("Target")->GetComponent<Renderer>();
  EXPECT_TRUE(r->IsVisible());
  r->Hide();
  EXPECT_FALSE(r->IsVisible());
  // Shown again first, so the last check depends on the inactive object alone.
  r->Show();
  r->Object().SetActive(false);
  EXPECT_FALSE(r->IsVisible());
}

TEST_F(RendererTest, MaterialsAreMadeOnFirstUseAndShared) {
  auto& catalogue = engine.System<MaterialCatalogue>();
  // Find only looks, while Get creates. This check has to come before the first Get.
  EXPECT_EQ(catalogue.Find("Outline"), nullptr);
  catalogue.Get("Outline").color = Color{0, 1, 0, 0.5f};
  const Material* m = catalogue.Find("Outline");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->color, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(m->shader, "Standard");
  // Compares addresses: a lookup by MaterialRef must give the same object as a lookup by name, so
  // an edit through one is seen through the other.
  EXPECT_EQ(&catalogue.Get(MaterialRef{"Outline"}), m);
}

TEST_F(RendererTest, LinePointsInObjectSpaceMoveWithTheObject) {
  auto* line = engine.Find("Laser")->GetComponent<LineRenderer>();
  ASSERT_EQ(line->PositionCount(), 2);
  EXPECT_FLOAT_EQ(line->startWidth, 0.05f);
  EXPECT_EQ(line->startColor, (Color{1, 0, 0, 1}));
  // The object's position is added to the point: (0, 1, 0) + (0, 0, 10) = (0, 1, 10).
  EXPECT_EQ(line->WorldPosition(1), Vec3(0, 1, 10));
  // No step follows, so the world position must come from the object's current position and not
  // from one stored at the last frame.
  line->Object().SetPosition(Vec3(5, 0, 0));
  EXPECT_EQ(line->WorldPosition(1), Vec3(5, 0, 10));

  line->SetPositionCount(3);
  line->SetPosition(2, Vec3(1, 1, 1));
  EXPECT_EQ(line->GetPosition(2), Vec3(1, 1, 1));
  // Valid indices are 0 to 2 here; one past the end is reported in the log.
  line->SetPosition(3, Vec3(9));
  EXPECT_TRUE(engine.GetLog().Contains("no point 3 among 3"));
  // Shrinking keeps points from the front, so the original first point remains.
  line->SetPositionCount(1);
  EXPECT_EQ(line->positions, (std::vector<Vec3>{Vec3(0)}));
}

}  // namespace hedgerow::test
