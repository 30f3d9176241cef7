/*
 * Gives the audio tests an engine whose clips have known lengths, so step times alone decide
 * whether a sound should still be playing.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/engine/Engine.h"

namespace hedgerow::test {

// A content folder of its own per test, holding a small clips.json.
inline std::string AudioContentDir() {
  // This is null outside a running test, so the function can be called only from a test or its
  // fixture.
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string dir = ::testing::TempDir() + "/audio-" + info->test_suite_name() + "-" + info->name();
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/clips.json") << R"({"clips": [
    {"name": "music", "length": 10.0},
    {"name": "shot", "length": 1.0},
    {"name": "click", "length": 0.25}
  ]})";
  return dir;
}

class AudioTest : public ::testing::Test {
 protected:
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = AudioContentDir();
    return o;
  }
  void SetUp() override { RegisterAudioComponents(engine.Types()); }

  AudioSource* MakeSource(const std::string& name, const std::string& clip = "music") {
    GameObject* o = engine.CreateObject(name);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = AudioClip{clip};
    return s;
  }
  Audio& AudioSystem() { return engine.System<Audio>(); }
  // Needs at least one journal entry, as back() on an empty list is undefined.
  const AudioJournalEntry& Last() { return AudioSystem().Entries().back(); }

  // Options() writes clips.json before the engine is constructed, so the list is there from the
  // start.
  Engine engine{Options()};
};

}  // namespace hedgerow::test
