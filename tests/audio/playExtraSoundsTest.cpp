/*
 * Checks the trigger zone that schedules rocket-fire calls on the audio manager when the player
 * enters. Physics finds the overlap, game time makes the calls due, and IsInvoking shows whether
 * any are still waiting.
 */
#include "AudioGameFixture.h"
#include "audio/AudioManager.h"
#include "audio/playExtraSounds.h"

namespace hedgerow::audiotest {
namespace {

// A rocket-fire zone around the spot where the walker stands, next to a live audio manager.
std::string ZoneScene(const std::string& walkerTag) {
  // The walker stands at the zone's centre from the start, so the overlap needs no movement. Only
  // its tag varies between tests.
  return R"(
    {"name": "Audio", "components": [{"type": "AudioSource"},
      {"type": "AudioManager", "bgSound": "music", "buttonSound": "click"}]},
    {"name": "Zone", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "playExtraSounds"}]},
    {"name": "Walker", "tag": ")" +
         walkerTag + R"(", "position": [0, 1, 0], "components": [{"type": "CharacterMover"}]})";
}

class PlayExtraSoundsTest : public AudioGameTest {
 protected:
  playExtraSounds& Zone() { return *Get<playExtraSounds>("Zone"); }
};

TEST_F(PlayExtraSoundsTest, ThePlayerEnteringSchedulesTwoSilentRocketCalls) {
  Start(ZoneScene("Player"));
  EXPECT_FALSE(Zone().IsInvoking("PlayRocketFireSounds"));
  engine.Step(0.02);  // the first physics step finds the overlap
  EXPECT_TRUE(Zone().IsInvoking("PlayRocketFireSounds"));
  // Time is now about 4.02 s, before the second call at 5 s; the next run passes it at about 5.27
  // s.
  Run(4);
  EXPECT_TRUE(Zone().IsInvoking("PlayRocketFireSounds")) << "the second call is due 5 s after entry";
  Run(1.25);
  EXPECT_FALSE(Zone().IsInvoking("PlayRocketFireSounds"));
  EXPECT_TRUE(Sound().Entries().empty()) << "the rocket-fire sounds have no clip: nothing is heard";
}

TEST_F(PlayExtraSoundsTest, OnlyThePlayerCounts) {
  Start(ZoneScene("Enemy"));
  engine.Step(0.02);
  EXPECT_FALSE(Zone().IsInvoking("PlayRocketFireSounds"));
}

TEST_F(PlayExtraSoundsTest, ADelayedCallWithoutAManagerIsSkipped) {
  Start(ZoneScene("Player"));
  engine.Step(0.02);
  engine.Destroy(engine.FindByPath("Audio"));
  // Destruction takes effect during a step, and only then does the static instance read as absent.
  engine.Step(0);
  ASSERT_FALSE(AudioManager::Instance);
  // Passes the times of both calls, so each has run without a manager.
  Run(6);
  EXPECT_FALSE(Zone().IsInvoking("PlayRocketFireSounds"));
}

}  // namespace
}  // namespace hedgerow::audiotest
