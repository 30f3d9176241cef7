#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/services/StandInServices.h"

namespace hedgerow {
namespace {

EngineOptions NoContent() {
  EngineOptions o;
  // Named so that it does not exist; the scene is added from a string instead.
  o.contentDir = ::testing::TempDir() + "/no-content";
  return o;
}

TEST(ServiceSettings, ASceneConfiguresTheSimulatedServices) {
  Engine engine(NoContent());
  StandInServices& s = engine.StandIns();
  s.Ads().Initialize(true);
  s.Ads().SetRewardedAvailable(false);
  // Initialize takes effect during a step. The checks after it fix the starting state as off, so
  // the scene is what turns both on.
  engine.Step(0.0);
  ASSERT_FALSE(s.Ads().IsRewardedAvailable(11));
  ASSERT_FALSE(s.Application().InternetReachable());

  // The file path climbs out of the content folder: that one setting is refused with a log line,
  // while the other two still apply.
  engine.GetContent().AddScene("Setup", R"({"objects": [{"name": "Services", "components": [
      {"type": "ServiceSettings", "setRewardedAvailable": true, "rewardedAvailable": true,
       "setInternetReachable": true, "internetReachable": true,
       "remoteConfigFile": "../outside.json"}]}]})");
  ASSERT_TRUE(engine.LoadScene("Setup"));
  engine.Step(0.0);
  EXPECT_TRUE(s.Ads().IsRewardedAvailable(11));
  EXPECT_TRUE(s.Application().InternetReachable());
  EXPECT_TRUE(engine.GetLog().Contains("is not a file inside the content folder"));
}

// Every folder of the platform is known to scene files from the start, without a call by the caller.
TEST(ServiceSettings, EngineKnowsEveryPlatformFolderAtStart) {
  Engine engine(NoContent());
  for (const char* type :
       {"BoxCollider", "Rigidbody", "CharacterMover", "Button", "Toggle", "Slider", "Text", "Joystick", "AudioSource",
        "Light", "Renderer", "Animation", "Animator", "PathMover", "NavAgent", "Minimap", "ServiceSettings"})
    EXPECT_NE(engine.Types().Find(type), nullptr) << type;
}

}  // namespace
}  // namespace hedgerow
