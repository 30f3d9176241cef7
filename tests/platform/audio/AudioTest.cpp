/*
 * Checks the audio system as a whole: master volume, sounds played at a point, the clip list, the
 * effect of scene changes and the text of journal entries. Sounds start from sources or straight
 * from the system, and the tests read the outcome from the journal's last entry and from what is
 * playing now.
 */
#include "AudioFixture.h"

namespace hedgerow::test {

TEST_F(AudioTest, JournalVolumeIsSourceVolumeTimesMasterVolume) {
  struct Case {
    float master;
    float source;
    float expected;
  };
  // The last case would multiply to 3.0 and is held to 1.0, the upper limit of a journalled
  // volume.
  for (Case c : {Case{1.0f, 0.8f, 0.8f}, Case{0.5f, 0.8f, 0.4f}, Case{0.0f, 1.0f, 0.0f}, Case{2.0f, 1.5f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << "master " << c.master << ", source " << c.source);
    AudioSystem().SetMasterVolume(c.master);
    AudioSource* s = MakeSource("Src", "click");
    s->volume = c.source;
    s->Play();
    EXPECT_FLOAT_EQ(Last().volume, c.expected);
    engine.Destroy(&s->Object());
    engine.Step(0.0);
  }
}

TEST_F(AudioTest, MasterVolumeOutlastsASceneChange) {
  engine.GetContent().AddScene("A", R"({"objects": []})");
  AudioSystem().SetMasterVolume(0.0f);
  ASSERT_TRUE(engine.LoadScene("A"));
  engine.Step(0.0);
  EXPECT_FLOAT_EQ(AudioSystem().MasterVolume(), 0.0f);
}

TEST_F(AudioTest, ClipAtPointPlaysOnceWhereItWasAskedForAndEndsWithTheScene) {
  engine.GetContent().AddScene("A", R"({"objects": []})");
  AudioSystem().SetMasterVolume(0.5f);
  AudioSystem().PlayClipAtPoint(AudioClip{"shot"}, Vec3(1, 2, 3), 0.6f);
  // This refers into the journal, so it is read before later calls can add entries.
  const AudioJournalEntry& e = Last();
  EXPECT_EQ(e.source, "(point)");
  EXPECT_EQ(e.kind, AudioEventKind::OneShot);
  // Master 0.5 times the requested 0.6 gives 0.3.
  EXPECT_FLOAT_EQ(e.volume, 0.3f);
  EXPECT_TRUE(e.spatial);
  EXPECT_EQ(e.position, Vec3(1, 2, 3));
  engine.Step(0.9);
  EXPECT_TRUE(AudioSystem().IsPlayingNow("shot"));
  engine.Step(0.2);
  EXPECT_FALSE(AudioSystem().IsPlayingNow("shot"));

  // The clip is 10 s long and the step below has no length, so only the scene change can end it.
  AudioSystem().PlayClipAtPoint(AudioClip{"music"}, Vec3(0), 1.0f);
  ASSERT_TRUE(engine.LoadScene("A"));
  engine.Step(0.0);
  EXPECT_FALSE(AudioSystem().IsPlayingNow("music"));
  EXPECT_EQ(Last().kind, AudioEventKind::Stop);
  EXPECT_EQ(Last().source, "(point)");
}

TEST_F(AudioTest, SceneChangeStopsTheOldScenesSources) {
  engine.GetContent().AddScene("A", R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "playOnActivate": true}]}]})");
  engine.GetContent().AddScene("B", R"({"objects": []})");
  ASSERT_TRUE(engine.LoadScene("A"));
  // Leaves 9 s of the clip to play, so the silence after the change to B is not its natural end.
  engine.Step(1.0);
  ASSERT_TRUE(AudioSystem().IsPlayingNow("music"));
  ASSERT_TRUE(engine.LoadScene("B"));
  engine.Step(0.0);
  EXPECT_TRUE(AudioSystem().PlayingNow().empty());
  EXPECT_EQ(Last().kind, AudioEventKind::Stop);
  EXPECT_EQ(Last().source, "Music");
}

TEST_F(AudioTest, ClipsComeFromTheContentFolderAndFromCode) {
  EXPECT_EQ(AudioSystem().ClipLength("click"), 0.25);
  EXPECT_FALSE(AudioSystem().ClipLength("siren").has_value());
  // A clip registered from code plays like a listed one, with the given length deciding its end:
  // still sounding at 3.9 s, over at 4.1 s.
  AudioSystem().RegisterClip("siren", 4.0);
  AudioSource* s = MakeSource("Siren", "siren");
  s->Play();
  engine.Step(3.9);
  EXPECT_TRUE(s->IsPlaying());
  engine.Step(0.2);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, EntriesDescribeThemselvesForTranscripts) {
  AudioSource* s = MakeSource("Music");
  s->volume = 0.8f;
  s->mute = true;
  // Moves the clock before playing, so the leading 1.50 is seen to be engine time and not the
  // position in the clip. The stop text has no volume but keeps the muted mark.
  engine.Step(1.5);
  s->Play();
  EXPECT_EQ(Last().Describe(), "1.50 Music play music volume 0.80 (muted)");
  s->Stop();
  EXPECT_EQ(Last().Describe(), "1.50 Music stop music (muted)");
}

}  // namespace hedgerow::test
