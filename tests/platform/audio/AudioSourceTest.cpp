/*
 * Follows single sources through playing, pausing, seeking and being silenced, and checks how clip
 * names in scenes and templates are validated. Tests move time with engine steps and compare three
 * views: the source's own state, the journal of what was asked for or stopped, and the list of
 * what is sounding now. Clip lengths come from the fixture's list: music 10 s, shot 1 s, click
 * 0.25 s.
 */
#include "AudioFixture.h"

namespace hedgerow::test {

class AudioSourceTest : public AudioTest {};

TEST_F(AudioSourceTest, SourceEndsAfterItsClipUnlessLooping) {
  struct Case {
    bool loop;
    bool playingAfter;
    double timeAfter;
  };
  // The steps add up to 1.1 s of a 1 s clip: the looping source wraps round to 0.1, the other ends
  // and its time reads 0.
  for (Case c : {Case{false, false, 0.0}, Case{true, true, 0.1}}) {
    SCOPED_TRACE(c.loop ? "looping" : "once");
    AudioSource* s = MakeSource(c.loop ? "Looping" : "Once", "shot");
    s->loop = c.loop;
    s->Play();
    engine.Step(0.5);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5, 1e-9);
    engine.Step(0.6);
    EXPECT_EQ(s->IsPlaying(), c.playingAfter);
    EXPECT_NEAR(s->Time(), c.timeAfter, 1e-9);
    // Asks about the clip across all sources, so a sound left over from the first case would upset
    // the second.
    EXPECT_EQ(AudioSystem().IsPlayingNow("shot"), c.playingAfter);
    s->Stop();
  }
}

TEST_F(AudioSourceTest, PlayRestartsTheClip) {
  AudioSource* s = MakeSource("Music");
  s->Play();
  engine.Step(4.0);
  s->Play();
  EXPECT_DOUBLE_EQ(s->Time(), 0.0);
  // Without the restart the clip would stand at 11 s, past its 10 s length, and would have ended.
  engine.Step(7.0);
  EXPECT_TRUE(s->IsPlaying()) << "the restarted clip has 3 s left";
  EXPECT_EQ(AudioSystem().PlayCount("music"), 2);
}

TEST_F(AudioSourceTest, OneShotPlaysOverTheClipWithoutReplacingIt) {
  AudioSource* s = MakeSource("Music");
  s->volume = 0.8f;
  s->loop = true;
  s->Play();
  engine.Step(1.0);
  s->PlayOneShot(AudioClip{"shot"}, 0.5f);

  EXPECT_EQ(s->clip.name, "music");
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 1.0, 1e-9) << "the clip runs on from where it was";
  EXPECT_EQ(Last().kind, AudioEventKind::OneShot);
  // Source volume times the one-shot's own scale: 0.8 * 0.5 = 0.4, with the master volume left
  // alone.
  EXPECT_FLOAT_EQ(Last().volume, 0.4f);
  ASSERT_EQ(AudioSystem().PlayingNow().size(), 2u);

  // The one-shot passes its 1 s length while the music moves from 1.0 to 2.5 s.
  engine.Step(1.5);
  auto now = AudioSystem().PlayingNow();
  ASSERT_EQ(now.size(), 1u) << "the one-shot ended after its own length";
  EXPECT_EQ(now[0].clip, "music");
  EXPECT_NEAR(now[0].time, 2.5, 1e-9);
}

// Each case starts a clip and a one-shot on one source and silences both by a different route.
// Pausing is journalled as Pause, and the other routes, including disabling and destroying, as
// Stop.
TEST_F(AudioSourceTest, StopPauseAndDeactivationSilenceEverythingTheSourcePlays) {
  struct Case {
    const char* name;
    void (*silence)(AudioSource&);
    AudioEventKind journalled;
  };
  const Case cases[] = {
      {"stop", [](AudioSource& s) { s.Stop(); }, AudioEventKind::Stop},
      {"pause", [](AudioSource& s) { s.Pause(); }, AudioEventKind::Pause},
      {"deactivate object", [](AudioSource& s) { s.Object().SetActive(false); }, AudioEventKind::Stop},
      {"disable source", [](AudioSource& s) { s.SetEnabled(false); }, AudioEventKind::Stop},
      {"destroy object", [](AudioSource& s) { s.GetEngine().Destroy(&s.Object()); }, AudioEventKind::Stop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied so that the entries checked below come from this case.
    AudioSystem().ClearJournal();
    AudioSource* s = MakeSource(std::string("Src-") + c.name);
    s->Play();
    s->PlayOneShot(AudioClip{"shot"});
    c.silence(*s);
    // A zero-length frame lets the change take hold without letting sounds run on, so silence
    // cannot come from a clip reaching its end.
    engine.Step(0.0);
    ASSERT_FALSE(AudioSystem().Entries().empty());
    EXPECT_EQ(Last().kind, c.journalled);
    // The last entry names the source's clip, not the one-shot that was started after it.
    EXPECT_EQ(Last().clip, "music");
    EXPECT_TRUE(AudioSystem().PlayingNow().empty());
    // A paused source still holds its place, so it is stopped before the next case. The source is
    // not touched after the step in the other cases, which matters for the destroyed one.
    if (c.journalled == AudioEventKind::Pause) s->Stop();
  }
}

TEST_F(AudioSourceTest, PausedSourceHoldsItsPlaceUntilUnpaused) {
  AudioSource* s = MakeSource("Music");
  s->Play();
  engine.Step(2.0);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  // Three times the length of the clip, yet the place stays at 2 s. After resuming, 7 s brings it
  // to 9, and another 1.5 s takes it past 10 and ends it.
  engine.Step(30.0);
  EXPECT_NEAR(s->Time(), 2.0, 1e-9);
  s->UnPause();
  EXPECT_EQ(Last().kind, AudioEventKind::Resume);
  engine.Step(7.0);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 9.0, 1e-9);
  engine.Step(1.5);
  EXPECT_FALSE(s->IsPlaying());
}

// Deactivating a silent source leaves no entry, while an explicit Stop is recorded even with
// nothing to stop.
TEST_F(AudioSourceTest, ImplicitStopIsJournalledOnlyWhenSomethingWasSounding) {
  AudioSource* s = MakeSource("Quiet");
  s->Object().SetActive(false);
  EXPECT_TRUE(AudioSystem().Entries().empty());
  s->Object().SetActive(true);
  s->Stop();
  ASSERT_EQ(AudioSystem().Entries().size(), 1u) << "the game asked for the stop, so it is recorded";
  EXPECT_EQ(Last().kind, AudioEventKind::Stop);
}

// Mute changes neither playing nor the record of it: the sound counts as played and is listed,
// with a flag that says it is muted.
TEST_F(AudioSourceTest, MutedSourcePlaysSilently) {
  AudioSource* s = MakeSource("Muted", "shot");
  s->mute = true;
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(Last().muted);
  EXPECT_TRUE(AudioSystem().WasPlayed("shot"));
  ASSERT_EQ(AudioSystem().PlayingNow().size(), 1u);
  EXPECT_TRUE(AudioSystem().PlayingNow()[0].muted);
  s->mute = false;
  EXPECT_FALSE(AudioSystem().PlayingNow()[0].muted) << "muting is read live";
}

// Both refusals are logged and neither leaves a journal entry, so the journal holds no sound that
// did not start.
TEST_F(AudioSourceTest, InactiveSourceOrUnknownClipPlaysNothing) {
  AudioSource* inactive = MakeSource("Off");
  inactive->Object().SetActive(false);
  inactive->Play();
  inactive->PlayOneShot(AudioClip{"shot"});
  EXPECT_TRUE(engine.GetLog().Contains("inactive or disabled"));

  AudioSource* unknown = MakeSource("Unknown", "no_such_clip");
  unknown->Play();
  EXPECT_FALSE(unknown->IsPlaying());
  EXPECT_TRUE(engine.GetLog().Contains("unknown clip \"no_such_clip\""));
  EXPECT_TRUE(AudioSystem().Entries().empty());
}

TEST_F(AudioSourceTest, SoundsRunOnRealTimeUnlessTheyFollowTheTimeScale) {
  AudioSource* device = MakeSource("Stinger", "shot");
  AudioSource* scaled = MakeSource("Scaled", "shot");
  scaled->followTimeScale = true;
  device->Play();
  scaled->Play();
  // At a time scale of 0 the first source still runs on, 0.4 + 0.7 = 1.1 s, and ends, while the
  // scaled one stays at 0. At 0.5, a 1 s step then moves the scaled one by 0.5 s.
  engine.SetTimeScale(0.0);
  engine.Step(0.4);
  EXPECT_NEAR(device->Time(), 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(scaled->Time(), 0.0);
  engine.Step(0.7);
  EXPECT_FALSE(device->IsPlaying()) << "a result stinger ends even while the game is paused";
  EXPECT_TRUE(scaled->IsPlaying());
  engine.SetTimeScale(0.5);
  engine.Step(1.0);
  EXPECT_NEAR(scaled->Time(), 0.5, 1e-9);
}

TEST_F(AudioSourceTest, SetTimeSeeksWithinTheClip) {
  AudioSource* s = MakeSource("Music");
  s->Play();
  s->SetTime(9.5);
  engine.Step(0.25);
  EXPECT_NEAR(s->Time(), 9.75, 1e-9);
  s->SetTime(50.0);
  // The step has no length, so the new position alone, 50 s in a 10 s clip, is what ends it.
  engine.Step(0.0);
  EXPECT_FALSE(s->IsPlaying()) << "seeking past the end ends a clip that does not loop";
}

TEST_F(AudioSourceTest, SceneSourcePlaysOnActivateAndCallsByBinding) {
  engine.GetContent().AddScene("Menu", R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true,
                                      "playOnActivate": true, "volume": 0.5}]},
    {"name": "Button", "components": [{"type": "AudioSource", "clip": null, "spatial": true}]}
  ]})");
  ASSERT_TRUE(engine.LoadScene("Menu"));
  engine.Step(0.0);
  auto* music = engine.Find("Music")->GetComponent<AudioSource>();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(Last().source, "Music");
  EXPECT_FLOAT_EQ(Last().volume, 0.5f);

  auto* button = engine.Find("Button")->GetComponent<AudioSource>();
  // A null clip in the scene loads as an empty one, and such a source can still play one-shots
  // that name their own clip.
  EXPECT_TRUE(button->clip.Empty());
  EXPECT_TRUE(button->CallOperation("PlayOneShot", Arg::String("click")));
  EXPECT_EQ(Last().kind, AudioEventKind::OneShot);
  EXPECT_TRUE(Last().spatial);
  EXPECT_TRUE(music->CallOperation("Stop"));
  EXPECT_FALSE(music->IsPlaying());
}

// The scene stays the same throughout while clips.json is rewritten around it, so each result
// depends on the list alone: the load fails without the clip, succeeds once it is listed, and
// fails again when it is removed. An entry without a length is reported as an error in the list,
// not as an unknown clip.
TEST_F(AudioSourceTest, SceneNamingAnUnknownClipFailsToLoad) {
  engine.GetContent().AddScene("Broken", R"({"objects": [
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "musc"}]}
  ]})");
  EXPECT_FALSE(engine.LoadScene("Broken"));
  std::string file = engine.GetContent().SceneFile("Broken");
  EXPECT_TRUE(engine.GetLog().Contains(file + ": at /objects/0/components/0/clip: unknown clip \"musc\""))
      << engine.GetLog().Lines().back().text;

  // The clip list is kept between reads, but a list changed on disk is what the next build checks against.
  std::ofstream(engine.GetContent().Root() + "/clips.json") << R"({"clips": [{"name": "musc", "length": 2.0}]})";
  EXPECT_TRUE(engine.LoadScene("Broken"));
  std::ofstream(engine.GetContent().Root() + "/clips.json") << R"({"clips": [{"name": "music", "length": 2.0}]})";
  EXPECT_FALSE(engine.LoadScene("Broken"));
  std::ofstream(engine.GetContent().Root() + "/clips.json") << R"({"clips": [{"name": "musc"}]})";
  EXPECT_FALSE(engine.LoadScene("Broken"));
  EXPECT_TRUE(engine.GetLog().Contains("clip \"musc\" cannot be checked: " + engine.GetContent().Root() +
                                       "/clips.json: at /clips/0/length: a clip needs a length"))
      << engine.GetLog().Lines().back().text;
}

TEST_F(AudioSourceTest, SpawnsCheckClipsAgainstTheRunningScenesList) {
  engine.GetContent().AddTemplate("Shooter",
                                  R"({"name": "Shooter", "components": [{"type": "AudioSource", "clip": "shot"}]})");
  // The scene's own clip stays in both versions of the list, so the second load of Field can
  // succeed while Shooter's clip has gone.
  engine.GetContent().AddScene(
      "Field", R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "clip": "music"}]}]})");
  ASSERT_TRUE(engine.LoadScene("Field"));
  engine.Step(0.0);
  ASSERT_NE(engine.Instantiate("Shooter", Vec3(0.0f), Quat(1, 0, 0, 0)), nullptr);

  // Spawns into the running scene read no file: a list changed on disk is seen from the next load on.
  std::ofstream(engine.GetContent().Root() + "/clips.json") << R"({"clips": [{"name": "music", "length": 2.0}]})";
  GameObject* second = engine.Instantiate("Shooter", Vec3(0.0f), Quat(1, 0, 0, 0));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetComponent<AudioSource>()->clip.name, "shot");
  // Loading again takes up the changed list, so the same spawn that worked just before now returns
  // null and logs where the clip is named.
  ASSERT_TRUE(engine.LoadScene("Field"));
  engine.Step(0.0);
  EXPECT_EQ(engine.Instantiate("Shooter", Vec3(0.0f), Quat(1, 0, 0, 0)), nullptr);
  std::string file = engine.GetContent().TemplateFile("Shooter");
  EXPECT_TRUE(engine.GetLog().Contains(file + ": at /components/0/clip: unknown clip \"shot\""))
      << engine.GetLog().Lines().back().text;
}

}  // namespace hedgerow::test
