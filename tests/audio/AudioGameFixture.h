#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/RegisterAudioGame.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow::audiotest {

// A content folder per test with the clips these tests name.
inline std::string ClipsDir() {
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string dir = ::testing::TempDir() + "/game-audio-" + info->test_suite_name() + "-" + info->name();
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/clips.json") << R"({"clips": [
    {"name": "music", "length": 60.0},
    {"name": "click", "length": 0.2},
    {"name": "counter", "length": 1.0},
    {"name": "complete", "length": 3.0},
    {"name": "fail", "length": 3.0},
    {"name": "monster_a", "length": 1.0},
    {"name": "monster_b", "length": 1.0},
    {"name": "ambient_a", "length": 2.0},
    {"name": "ambient_b", "length": 2.0},
    {"name": "glass", "length": 0.5},
    {"name": "coin", "length": 0.3},
    {"name": "die", "length": 1.0},
    {"name": "rockets", "length": 2.5},
    {"name": "gameplay_a", "length": 30.0},
    {"name": "gameplay_b", "length": 30.0},
    {"name": "gameplay_c", "length": 30.0},
    {"name": "objective", "length": 1.5},
    {"name": "maxed", "length": 0.8}
  ]})";
  return dir;
}

class AudioGameTest : public ::testing::Test {
 protected:
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ClipsDir();
    return o;
  }
  void SetUp() override { RegisterGameAudioComponents(engine.Types()); }

  // Loads a scene of the given objects and runs its first frame.
  void Start(const std::string& objectsJson) {
    engine.GetContent().AddScene("Test", R"({"objects": [)" + objectsJson + "]}");
    ASSERT_TRUE(engine.LoadScene("Test"));
    engine.Step(0);  // the scene is built at the end of this frame
    engine.Step(0);  // first frames
  }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = engine.FindByPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool Active(const std::string& path) {
    GameObject* o = engine.FindByPath(path);
    return o && o->ActiveSelf();
  }
  // Clips started (as a source's clip or once over it), in order.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto& e : Sound().Entries())
      if (e.kind == AudioEventKind::Play || e.kind == AudioEventKind::OneShot) out.push_back(e.clip);
    return out;
  }
  Audio& Sound() { return engine.System<Audio>(); }
  SettingsStore& Store() { return engine.Store(); }
  void Settings(int sound, int music) {
    Store().SetInt("soundPref", sound);
    Store().SetInt("musicPref", music);
  }
  // Steps in small frames so delayed calls land near their due time.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.25) engine.Step(0.25);
  }

  Engine engine{Options()};
};

}  // namespace hedgerow::audiotest
