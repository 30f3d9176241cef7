/*
 * Loads small JSON scenes into an Engine and checks what reaches the engine-wide RenderSettings.
 * The fixture registers the render component types and two scenes, and each test then loads a
 * scene, steps the engine and reads the settings back through Settings(). The tests cover values
 * set by a scene, their reset on the next load, changes made during play, when a light counts as
 * shining, and the log messages for bad values.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/render/Light.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSettings.h"

namespace hedgerow::test {

namespace {
// Nothing here creates this folder, so the scenes come from the AddScene calls.
EngineOptions NoContent() {
  EngineOptions o;
  o.contentDir = ::testing::TempDir() + "/no-content";
  return o;
}
}  // namespace

class RenderSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scenes name their components by type, so the types are registered before a test loads
    // one.
    RegisterRenderComponents(engine.Types());
    engine.GetContent().AddScene("Night", R"({"objects": [
      {"name": "Sun", "components": [{"type": "Light", "lightType": "directional", "color": "#3040ff", "intensity": 0.3}]},
      {"name": "Look", "components": [{"type": "SceneRenderSettings", "skybox": "NightSky", "ambientMode": "gradient",
        "ambientSkyColor": [0.1, 0.1, 0.3], "fog": true, "fogColor": "#101020", "fogDensity": 0.05,
        "sun": "@Sun:Light"}]}
    ]})");
    engine.GetContent().AddScene("Plain", R"({"objects": [{"name": "Empty"}]})");
  }
  RenderSettings& Settings() { return engine.System<RenderSettings>(); }
  // GoogleTest builds a new fixture for each test, so settings, scenes and log lines never carry
  // over from one test to another.
  Engine engine{NoContent()};
};

TEST_F(RenderSettingsTest, ASceneStartsWithItsOwnSettingsAndTheNextWithDefaults) {
  ASSERT_TRUE(engine.LoadScene("Night"));
  engine.Step(0.0);
  EXPECT_EQ(Settings().skybox.name, "NightSky");
  EXPECT_EQ(Settings().ambientMode, AmbientMode::Gradient);
  // The scene gives three numbers for this colour; the missing alpha becomes 1.
  EXPECT_EQ(Settings().ambientSkyColor, (Color{0.1f, 0.1f, 0.3f, 1.0f}));
  EXPECT_TRUE(Settings().fog);
  EXPECT_FLOAT_EQ(Settings().fogDensity, 0.05f);
  ASSERT_TRUE(Settings().sun);
  EXPECT_EQ(Settings().sun->lightType, LightType::Directional);
  EXPECT_FLOAT_EQ(Settings().sun->intensity, 0.3f);

  // "Plain" has no settings component, so anything left over from "Night" would show up in the
  // checks below.
  ASSERT_TRUE(engine.LoadScene("Plain"));
  engine.Step(0.0);
  EXPECT_TRUE(Settings().skybox.Empty());
  EXPECT_FALSE(Settings().fog);
  EXPECT_EQ(Settings().ambientSkyColor, RenderSettings::kAmbientSkyColor);
  EXPECT_EQ(Settings().fogColor, RenderSettings::kFogColor);
  EXPECT_FALSE(Settings().sun);
}

TEST_F(RenderSettingsTest, ChangesMadeWhilePlayingLastUntilTheSceneEnds) {
  ASSERT_TRUE(engine.LoadScene("Plain"));
  engine.Step(0.0);
  Settings().skybox = MaterialRef{"ZombieSky"};
  Settings().fogColor = Color{0.2f, 0.0f, 0.0f, 1.0f};
  Settings().ambientEquatorColor = Color{0.3f, 0.3f, 0.3f, 1.0f};
  engine.Step(1.0);
  Json j = Settings().ToJson();
  EXPECT_EQ(j["skybox"], "ZombieSky");
  EXPECT_EQ(j["ambientEquatorColor"], Json::array({0.3f, 0.3f, 0.3f, 1.0f}));
  // The test never sets the fog mode, so this is the default as it is written to JSON.
  EXPECT_EQ(j["fogMode"], "exponentialSquared");
  // Loading the same scene again also drops the changes; it does not take a different scene.
  ASSERT_TRUE(engine.LoadScene("Plain"));
  engine.Step(0.0);
  EXPECT_TRUE(Settings().skybox.Empty());
  EXPECT_EQ(Settings().ambientEquatorColor, RenderSettings::kAmbientEquatorColor);
}

TEST_F(RenderSettingsTest, LightShinesOnlyWhileActiveEnabledAndBright) {
  ASSERT_TRUE(engine.LoadScene("Night"));
  engine.Step(0.0);
  Light* sun = engine.Find("Sun")->GetComponent<Light>();
  EXPECT_TRUE(sun->IsShining());
  sun->SetEnabled(false);
  EXPECT_FALSE(sun->IsShining());
  // Enabled again first, so that the last check can fail to shine only because of the zero
  // intensity.
  sun->SetEnabled(true);
  sun->intensity = 0.0f;
  EXPECT_FALSE(sun->IsShining());
}

TEST_F(RenderSettingsTest, NamedChoicesAreCheckedWhenASceneLoads) {
  struct Case {
    const char* component;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type": "Light", "lightType": "sun"})",
       "unknown light type \"sun\"; expected \"directional\", \"point\", \"spot\""},
      {R"({"type": "SceneRenderSettings", "fogMode": 2})", "expected a fog mode"},
      {R"({"type": "SceneRenderSettings", "ambientMode": "trilight"})", "unknown ambient mode \"trilight\""},
      {R"({"type": "SceneRenderSettings", "skybox": 3})", "expected a material name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Without this, a message from an earlier case could satisfy the checks of a later one.
    engine.GetLog().Clear();
    engine.GetContent().AddScene("Bad",
                                 std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}");
    EXPECT_FALSE(engine.LoadScene("Bad"));
    EXPECT_TRUE(engine.GetLog().Contains(c.expected)) << engine.GetLog().Lines().back().text;
    // The message also locates the fault: first object, first component, then the field.
    EXPECT_TRUE(engine.GetLog().Contains("/objects/0/components/0/"));
  }
}

}  // namespace hedgerow::test
