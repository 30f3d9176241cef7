/*
 * Checks the two small components that play a clip when an event calls them by name. One scene
 * holds a wired pair and a pair without sources, and the journal order tells which calls were
 * heard.
 */
#include "AudioGameFixture.h"
#include "audio/PlayAudioClip.h"
#include "audio/StarHitSoundPlay.h"

namespace hedgerow::audiotest {
namespace {

class ClipPlayersTest : public AudioGameTest {};

TEST_F(ClipPlayersTest, EachPlaysItsClipOnItsSourceWhenAskedByName) {
  Start(R"(
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true}]},
    {"name": "Stars", "components": [{"type": "AudioSource", "clip": "complete"},
                                     {"type": "StarHitSoundPlay", "hitSoundPlay": "@Stars:AudioSource"}]},
    {"name": "Door", "components": [{"type": "PlayAudioClip", "audioSource": "@Music:AudioSource",
                                     "audioClip": "glass"}]},
    {"name": "Loose", "components": [{"type": "PlayAudioClip", "audioClip": "glass"}, {"type": "StarHitSoundPlay"}]})");
  // Becomes journal entry 0, so the two calls by name are entries 1 and 2.
  Get<AudioSource>("Music")->Play();

  // Goes through the registered operation name, as a scene event does, so it also checks the
  // registration.
  EXPECT_TRUE(Get<PlayAudioClip>("Door")->CallOperation("PlayAudioClipAtPoint"));
  EXPECT_TRUE(Get<StarHitSoundPlay>("Stars")->CallOperation("PlaySound"));
  // Neither component on Loose has a source, so these calls must add no entry.
  Get<PlayAudioClip>("Loose")->PlayAudioClipAtPoint();
  Get<StarHitSoundPlay>("Loose")->PlaySound();

  const auto& e = Sound().Entries();
  ASSERT_EQ(e.size(), 3u) << "the component without a source plays nothing";
  EXPECT_EQ(e[1].source, "Music");
  EXPECT_EQ(e[1].clip, "glass");
  EXPECT_EQ(e[1].kind, AudioEventKind::OneShot);
  EXPECT_EQ(e[2].source, "Stars");
  EXPECT_EQ(e[2].kind, AudioEventKind::Play);
  EXPECT_TRUE(Sound().IsPlayingNow("music")) << "the one-shot leaves the music running";
}

}  // namespace
}  // namespace hedgerow::audiotest
