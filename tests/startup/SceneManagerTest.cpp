/*
 * Checks loading a scene in the background, by name or by index, through the SceneManager that its
 * own component publishes as Instance. A load either activates as soon as it is ready or stops at
 * 90 percent until the given key or button goes down. Time moves in single 0.1 s steps, since
 * presses count by the frame they fall in.
 */
#include "StartupFixture.h"
#include "platform/engine/Engine.h"
#include "startup/SceneManager.h"

namespace hedgerow::startuptest {
namespace {

class SceneManagerTest : public StartupTest {
 protected:
  SceneManager* StartLoader() {
    Start(R"({"name": "Loader", "components": [{"type": "_SceneManager"}]})");
    return SceneManager::Instance.Get();
  }
};

struct ActivationKey {
  const char* name;
  bool isKey;  // a keyboard key rather than a device button
};

class HeldActivation : public SceneManagerTest, public ::testing::WithParamInterface<ActivationKey> {
 protected:
  void Press() {
    if (GetParam().isKey)
      GetInput().PressKey(GetParam().name);
    else
      GetInput().TapButton(GetParam().name);
  }
};

TEST_P(HeldActivation, StaysAtNinetyPercentUntilTheKeyGoesDown) {
  SceneManager* loader = StartLoader();
  ASSERT_NE(loader, nullptr);
  loader->LoadNewSceneAsychronous("MainMenu", GetParam().name, false);
  engine.Step(0.1);
  ASSERT_NE(loader->CurrentLoad(), nullptr);
  Press();  // before the scene has loaded: does not count
  // Two seconds are ample: the test by index arrives after at most 0.7 s. What holds the load here
  // is the missing press.
  for (int i = 0; i < 20; ++i) engine.Step(0.1);
  EXPECT_EQ(Scene(), "Test");
  EXPECT_FLOAT_EQ(loader->CurrentLoad()->Progress(), 0.9f);
  EXPECT_FALSE(loader->CurrentLoad()->IsDone());

  // Taken before the switch, because the loader belongs to the Test scene and goes away with it.
  auto load = loader->CurrentLoad();
  Press();
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_TRUE(load->IsDone());
}

INSTANTIATE_TEST_SUITE_P(SceneManager, HeldActivation,
                         ::testing::Values(ActivationKey{SceneManager::kPrimaryMouseButton, false},
                                           ActivationKey{"Space", true}),
                         [](const auto& info) { return std::string(info.param.isKey ? "Key" : "Button"); });

TEST_F(SceneManagerTest, ByIndexActivatesAsSoonAsLoadedWhenAsked) {
  // The position in the catalogue is the scene index, so 1 means MainMenu. It is set before the
  // scene starts.
  engine.GetContent().SetCatalogue({"Test", "MainMenu"});
  SceneManager* loader = StartLoader();
  loader->LoadNewSceneAsychronous(1, SceneManager::kPrimaryMouseButton, true);
  engine.Step(0.1);
  EXPECT_EQ(Scene(), "Test");
  for (int i = 0; i < 6; ++i) engine.Step(0.1);
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
}

TEST_F(SceneManagerTest, AMissingSceneChangesNothing) {
  SceneManager* loader = StartLoader();
  loader->LoadNewSceneAsychronous("Nowhere", SceneManager::kPrimaryMouseButton, true);
  // An index without a scene must be refused like an unknown name, leaving no load behind.
  loader->LoadNewSceneAsychronous(7, SceneManager::kPrimaryMouseButton, true);
  for (int i = 0; i < 6; ++i) engine.Step(0.1);
  EXPECT_EQ(Scene(), "Test");
  EXPECT_EQ(loader->CurrentLoad(), nullptr);
  EXPECT_TRUE(GetLog().Contains("Nowhere"));
}

TEST_F(SceneManagerTest, InstanceReadsEmptyOnceItsSceneIsGone) {
  ASSERT_NE(StartLoader(), nullptr);
  ASSERT_TRUE(engine.LoadScene("MainMenu"));
  engine.Step(0);
  EXPECT_FALSE(SceneManager::Instance);
}

}  // namespace
}  // namespace hedgerow::startuptest
