#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/Constants.h"
#include "core/CoreStatics.h"
#include "core/SettingsKeys.h"
#include "mission/RegisterMissionHud.h"
#include "mission/RegisterMissionLevel.h"
#include "platform/engine/Engine.h"
#include "platform/fps/RegisterFps.h"
#include "platform/vehicles/RegisterVehicles.h"
#include "player/RegisterPlayerVehicles.h"
#include "support/SceneProbe.h"

namespace hedgerow::test {

// A fresh engine without shipped content, the vehicles, the level set-up and the switching and
// guidance components registered, and the class-wide values at their start values before and after
// each test. Frames are one physics step long.
class PlayerVehicleTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;

  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  void SetUp() override {
    ResetStatics();
    RegisterFpsComponents(engine.Types());
    RegisterVehiclesComponents(engine.Types());
    RegisterMissionLevelComponents(engine.Types());
    RegisterPlayerVehicleComponents(engine.Types());
  }
  void TearDown() override { ResetStatics(); }
  static void ResetStatics() {
    ResetCoreStatics();
    ResetMissionHudStatics();
    ResetMissionLevelStatics();
    ResetPlayerVehicleStatics();
  }

  // Builds the scene; its first frame runs with the next step.
  void Load(const std::string& json) {
    engine.GetContent().AddScene("Gameplay", json);
    ASSERT_TRUE(engine.LoadScene("Gameplay")) << LogText();
    engine.Step(0.0);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }
  void SetChapter(int chapter) { SettingsKeys::ChapterSelected.Write(engine.Store(), chapter); }

  std::string LogText() { return test::LogText(engine.GetLog()); }
  GameObject* At(const std::string& path) const { return ObjectAt(engine, path); }
  bool Shown(const std::string& path) const {
    GameObject* o = At(path);
    return o && o->ActiveSelf();
  }
  template <class T>
  T* Get(const std::string& path) const {
    GameObject* o = At(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  Engine engine{Options()};
};

}  // namespace hedgerow::test
