#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "game/RegisterGame.h"
#include "mission/RegisterMissionRules.h"
#include "mission/ShotTarget.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/fps/RegisterFps.h"
#include "platform/store/SettingsStore.h"
#include "platform/vehicles/RegisterVehicles.h"
#include "support/SceneProbe.h"

namespace hedgerow::test {

// A fresh engine without shipped content, every game component registered and the game's rules
// installed, sound and music on, and every class-wide value at its start value before and after
// each test. Frames are 0.02 s of game time, one physics step each.
class ModesTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;

  // A content folder of its own, per process (ctest runs tests in parallel), with the clips the
  // scenes name and nothing else.
  static EngineOptions Options() {
    const std::string dir = ::testing::TempDir() + "/modes-content-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/clips.json") << R"({"clips": [{"name": "music", "length": 30}, {"name": "siren", "length": 3},
      {"name": "coin", "length": 0.5}, {"name": "die", "length": 1}]})";
    EngineOptions o;
    o.contentDir = dir;
    return o;
  }
  void SetUp() override {
    ResetGameStatics();
    RegisterFpsComponents(engine.Types());
    RegisterVehiclesComponents(engine.Types());
    RegisterGameComponents(engine.Types());
    InstallMissionRules(engine);
    for (const char* clip : {"music", "siren", "coin", "die"}) Sound().RegisterClip(clip, 30.0);
    engine.Store().SetInt(Constants::soundPref, 1);
    engine.Store().SetInt(Constants::musicPref, 1);
  }
  void TearDown() override { ResetGameStatics(); }

  // Loads a scene text, runs its first frames, and lets the mission run (time scale 1).
  void Play(const std::string& json) {
    engine.GetContent().AddScene("Gameplay", json);
    ASSERT_TRUE(engine.LoadScene("Gameplay")) << LogText();
    engine.Step(0.0);  // the load takes effect
    engine.Step(0.0);  // first frames
    engine.SetTimeScale(1.0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  // Game seconds, in whole frames.
  void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  std::string LogText() { return test::LogText(engine.GetLog()); }
  GameObject* At(const std::string& path) const { return ObjectAt(engine, path); }
  std::vector<GameObject*> Named(const std::string& name) const {
    std::vector<GameObject*> out;
    engine.VisitObjects([&](GameObject& o) {
      if (o.Name() == name && !o.Destroying()) out.push_back(&o);
    });
    return out;
  }

  Audio& Sound() { return engine.System<Audio>(); }

  Engine engine{Options()};
};

// A shot's damage as the shot rules deal it: to the zombie or civilian on `hit` or among its
// parents. False when there is none.
inline bool ShotDamage(GameObject& hit, float damage) {
  ShotTarget* target = hit.GetComponentInParent<ShotTarget>();
  if (target) target->ApplyDamage(damage);
  return target != nullptr;
}

}  // namespace hedgerow::test
