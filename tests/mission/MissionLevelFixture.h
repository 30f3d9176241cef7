#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/Constants.h"
#include "core/CoreStatics.h"
#include "mission/RegisterMissionHud.h"
#include "mission/RegisterMissionLevel.h"
#include "platform/engine/Engine.h"
#include "platform/fps/RegisterFps.h"
#include "support/SceneProbe.h"

namespace hedgerow::test {

// A fresh engine without shipped content, the level components registered, and the shared game
// state, the level instances and the mission HUD's class-wide values (some tests add the HUD) at
// their start values before and after each test.
class MissionLevelTest : public ::testing::Test {
 protected:
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  void SetUp() override {
    ResetStatics();
    RegisterFpsComponents(engine.Types());
    RegisterMissionLevelComponents(engine.Types());
  }
  void TearDown() override { ResetStatics(); }
  static void ResetStatics() {
    ResetCoreStatics();
    ResetMissionHudStatics();
    ResetMissionLevelStatics();
  }

  // Loads a scene text and runs its first frame.
  void Play(const std::string& json) {
    engine.GetContent().AddScene("Gameplay", json);
    ASSERT_TRUE(engine.LoadScene("Gameplay")) << LogText();
    engine.Step(0.0);  // the load takes effect
    engine.Step(0.0);  // first frames
  }
  std::string LogText() { return test::LogText(engine.GetLog()); }
  GameObject* At(const std::string& path) const { return ObjectAt(engine, path); }
  bool Shown(const std::string& path) const {
    GameObject* o = At(path);
    return o && o->ActiveInHierarchy();
  }

  Engine engine{Options()};
};

}  // namespace hedgerow::test
