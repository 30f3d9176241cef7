#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Constants.h"
#include "core/CoreStatics.h"
#include "mission/RegisterMissionHud.h"
#include "mission/RegisterMissionLevel.h"
#include "mission/RegisterMissionRules.h"
#include "platform/engine/Engine.h"
#include "platform/fps/RegisterFps.h"
#include "platform/input/Input.h"
#include "platform/vehicles/RegisterVehicles.h"
#include "player/RegisterPlayer.h"
#include "support/SceneProbe.h"

namespace hedgerow::test {

// A fresh engine without shipped content, with the framework, the mission and the player
// components registered, and every class-wide value they touch at its start value before and after
// each test. Frames are 0.02 s.
class PlayerTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;

  // A content folder per test, with the clips the player's scenes name.
  static EngineOptions Options() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = ::testing::TempDir() + "/player-" + info->test_suite_name() + "-" + info->name();
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/clips.json") << R"({"clips": [
      {"name": "change", "length": 0.5}, {"name": "ready", "length": 0.3},
      {"name": "gunloop", "length": 0.5}, {"name": "glass", "length": 0.5}]})";
    EngineOptions o;
    o.contentDir = dir;
    return o;
  }
  static void ResetStatics() {
    ResetCoreStatics();
    ResetMissionHudStatics();
    ResetMissionLevelStatics();
    ResetMissionRulesStatics();
    ResetPlayerStatics();
  }
  void SetUp() override {
    ResetStatics();
    Registry& types = engine.Types();
    RegisterFpsComponents(types);
    RegisterVehiclesComponents(types);
    RegisterMissionHudComponents(types);
    RegisterMissionLevelComponents(types);
    RegisterPlayerComponents(types);
  }
  void TearDown() override { ResetStatics(); }

  // Loads a scene text and runs its first frame.
  void Play(const std::string& json) {
    engine.GetContent().AddScene("Gameplay", json);
    ASSERT_TRUE(engine.LoadScene("Gameplay")) << LogText();
    engine.Step(0.0);     // the load takes effect
    engine.Step(kFrame);  // first frames
  }
  void Frames(int n) { engine.StepFrames(n, kFrame); }
  // Steps whole frames until `seconds` of real time have passed.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  std::string LogText() { return test::LogText(engine.GetLog()); }
  bool Logged(const std::string& part) {
    for (auto& line : engine.GetLog().Lines())
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }
  GameObject* At(const std::string& path) const { return ObjectAt(engine, path); }
  template <class T>
  T* Get(const std::string& path) const {
    GameObject* o = At(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return c;
  }
  Input& In() { return engine.System<Input>(); }

  Engine engine{Options()};
};

}  // namespace hedgerow::test
