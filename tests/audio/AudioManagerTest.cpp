/*
 * Runs the audio manager inside small JSON scenes and judges it by what it leaves behind: the
 * sound journal, the stored settings and which setting buttons are active. A test stores its
 * settings before it starts the scene, because the manager reads them at start and an absent sound
 * setting counts as a first run. After that it calls the manager directly or clicks a button, and
 * steps game time where a delayed call matters.
 */
#include <algorithm>

#include "AudioGameFixture.h"
#include "audio/AudioManager.h"
#include "platform/ui/Button.h"

namespace hedgerow::audiotest {
namespace {

// The manager takes the source of its own object; the four setting buttons call it when clicked.
std::string ManagerScene(const std::string& extraFields = "") {
  // The extra fields are pasted in right after the manager's last field, so the text must begin
  // with a comma. It may repeat a key that is already there, and the tests then count on the later
  // value winning.
  return R"(
  {"name": "Audio", "components": [
    {"type": "AudioSource", "loop": true},
    {"type": "AudioManager",
     "counter_AudioSource": "@Counter:AudioSource",
     "bgSound": "music", "buttonSound": "click", "levelCompleteSound": "complete", "LevelFailSound": "fail",
     "soundOnButton": "@Settings/SoundOn", "soundOffButton": "@Settings/SoundOff",
     "musicOnButton": "@Settings/MusicOn", "musicOffButton": "@Settings/MusicOff",
     "monsterSounds": ["monster_a", "monster_b"],
     "glassBreakSound": "glass", "coinPickUpSound": "coin", "soldierDieSound": "die",
     "rocketFireSound": "rockets")" +
         extraFields + R"(}]},
  {"name": "Counter", "components": [{"type": "AudioSource", "clip": "counter"}]},
  {"name": "Settings", "children": [
    {"name": "SoundOn", "components": [{"type": "Button", "onClick": [
      {"target": "@Audio", "component": "AudioManager", "operation": "SoundOnPress"}]}]},
    {"name": "SoundOff", "components": [{"type": "Button", "onClick": [
      {"target": "@Audio", "component": "AudioManager", "operation": "SoundOfPress"}]}]},
    {"name": "MusicOn", "components": [{"type": "Button", "onClick": [
      {"target": "@Audio", "component": "AudioManager", "operation": "MusicOnPress"}]}]},
    {"name": "MusicOff", "components": [{"type": "Button", "onClick": [
      {"target": "@Audio", "component": "AudioManager", "operation": "MusicOfPress"}]}]}
  ]})";
}

// Begins with a comma because ManagerScene pastes it after an existing field.
const char* kAmbience = R"(, "playRandomSound": true, "randomSounds": ["ambient_a", "ambient_b"])";

class AudioManagerTest : public AudioGameTest {
 protected:
  // Dereferences without a check, so the scene must have an Audio object with a manager on it.
  AudioManager& Manager() { return *Get<AudioManager>("Audio"); }
  // Returns the button's own answer, which is false when the button is hidden. The scene must
  // contain the named button, as the pointer is not checked.
  bool Click(const std::string& button) { return Get<Button>("Settings/" + button)->Click(); }
  // Every effect the manager offers, each asked for once.
  void AskForEveryEffect() {
    // SoundOnPlaysEveryEffectOnce checks the played clips by position, so adding or moving a call
    // here shifts its indexes.
    Manager().PlayButtonSound();
    Manager().PlayOneShotSound(Manager().levelCompleteSound);
    Manager().PlayCounterSound();
    Manager().PlayMonsterSounds();
    Manager().PlayGlassBreakSound();
    Manager().PlayCoinPickUpSound();
    Manager().PlaySoldierDieSound();
    Manager().PlayRocketFireSounds();
  }
  // Counts effects however they were started. The counter sound is a Play on its own source and
  // not a one-shot, so Play entries count as well, except those of the music clip.
  int OneShots() {
    const auto& e = Sound().Entries();
    return static_cast<int>(std::count_if(e.begin(), e.end(), [](const AudioJournalEntry& x) {
      return x.kind == AudioEventKind::OneShot || (x.kind == AudioEventKind::Play && x.clip != "music");
    }));
  }
};

TEST_F(AudioManagerTest, FirstStartWritesBothSettingsShowsTheOnButtonsAndMusicStarts) {
  Start(ManagerScene());
  EXPECT_EQ(AudioManager::Instance.Get(), &Manager());
  // The fallback of -1 differs from both setting values, so a 1 here proves that the key was
  // written.
  EXPECT_EQ(Store().GetInt("soundPref", -1), 1);
  EXPECT_EQ(Store().GetInt("musicPref", -1), 1);
  EXPECT_TRUE(Active("Settings/SoundOn"));
  EXPECT_FALSE(Active("Settings/SoundOff"));
  EXPECT_TRUE(Active("Settings/MusicOn"));
  EXPECT_FALSE(Active("Settings/MusicOff"));
  ASSERT_TRUE(Manager().audioSource) << "taken from the manager's own object";

  // The scene does not start the music by itself. SoundOnPlaysEveryEffectOnce starts the same
  // scene without this call and finds no music in the journal.
  Manager().PlayBgSound();
  EXPECT_TRUE(Sound().IsPlayingNow("music"));
  EXPECT_EQ(Manager().audioSource->clip.name, "music");
}

// Only the exact value 1 means on. The off button must show the opposite of the on button in every
// case, so exactly one of each pair is visible.
TEST_F(AudioManagerTest, StoredSettingsDecideTheButtonsAndAreNotRewritten) {
  struct Case {
    const char* name;
    bool soundStored;
    int sound;
    bool musicStored;
    int music;
    bool soundOnShown, musicOnShown;
  };
  const Case cases[] = {
      {"sound off, music on", true, 0, true, 1, false, true},
      {"sound on, music off", true, 1, true, 0, true, false},
      {"any value but 1 is off", true, 2, true, -1, false, false},
      // Only the sound key is tested on start: without the music key, music stays off.
      {"sound stored, music never written", true, 1, false, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine, so no setting or scene is left over from the case before.
    // SetUp registered the components with the fixture's engine only, so that has to be repeated
    // here.
    Engine fresh{Options()};
    RegisterGameAudioComponents(fresh.Types());
    if (c.soundStored) fresh.Store().SetInt("soundPref", c.sound);
    if (c.musicStored) fresh.Store().SetInt("musicPref", c.music);
    fresh.GetContent().AddScene("Test", R"({"objects": [)" + ManagerScene() + "]}");
    ASSERT_TRUE(fresh.LoadScene("Test"));
    fresh.Step(0);
    fresh.Step(0);
    // No case stores 99, so a missing key could not pass as an unchanged value.
    EXPECT_EQ(fresh.Store().GetInt("soundPref", 99), c.sound);
    // A music key that was absent before the start must still be absent after it.
    EXPECT_EQ(fresh.Store().HasKey("musicPref"), c.musicStored);
    EXPECT_EQ(fresh.FindByPath("Settings/SoundOn")->ActiveSelf(), c.soundOnShown);
    EXPECT_EQ(fresh.FindByPath("Settings/SoundOff")->ActiveSelf(), !c.soundOnShown);
    EXPECT_EQ(fresh.FindByPath("Settings/MusicOn")->ActiveSelf(), c.musicOnShown);
    EXPECT_EQ(fresh.FindByPath("Settings/MusicOff")->ActiveSelf(), !c.musicOnShown);
  }
}

TEST_F(AudioManagerTest, SoundOffSilencesEveryEffectWhileMusicPlays) {
  Settings(0, 1);
  Start(ManagerScene());
  Manager().PlayBgSound();
  AskForEveryEffect();
  Manager().StopBgMusic();
  Manager().ResumeBgMusic();

  // The two entries are the first start and the restart by ResumeBgMusic after the stop. Any
  // effect that got past the sound setting would appear between or beside them.
  EXPECT_EQ(Played(), (std::vector<std::string>{"music", "music"}));
  EXPECT_TRUE(Sound().IsPlayingNow("music"));
}

TEST_F(AudioManagerTest, SoundOnPlaysEveryEffectOnce) {
  Settings(1, 1);
  Start(ManagerScene());
  AskForEveryEffect();
  auto played = Played();
  // Eight calls give eight clips, with no music among them because PlayBgSound was not called.
  ASSERT_EQ(played.size(), 8u);
  EXPECT_EQ(played[0], "click");
  EXPECT_EQ(played[1], "complete");
  EXPECT_EQ(played[2], "counter");
  // The monster clip is drawn at random from the list, so either one is right.
  EXPECT_TRUE(played[3] == "monster_a" || played[3] == "monster_b") << played[3];
  EXPECT_EQ(std::vector<std::string>(played.begin() + 4, played.end()),
            (std::vector<std::string>{"glass", "coin", "die", "rockets"}));
  // Nothing but the effects was journalled, so the journal index matches the position in the
  // played list.
  EXPECT_EQ(Sound().Entries()[2].source, "Counter") << "the counter plays on its own source";
}

TEST_F(AudioManagerTest, MusicOffNeverStartsMusicButEffectsPlay) {
  Settings(1, 0);
  Start(ManagerScene());
  Manager().PlayBgSound();
  Manager().ResumeBgMusic();
  Manager().PlayButtonSound();
  // Lets time pass, so that a music start that was merely delayed would show up as well.
  Run(2);

  EXPECT_FALSE(Sound().WasPlayed("music"));
  EXPECT_EQ(Played(), std::vector<std::string>{"click"});
}

// The steps build on each other: each starts from the state the previous one left, so their order
// matters.
TEST_F(AudioManagerTest, TheVisibleButtonSwitchesToTheOtherStateAndStoresIt) {
  Start(ManagerScene());
  Manager().PlayBgSound();

  struct Step {
    const char* click;
    const char* key;
    int stored;
    const char* shown;
    const char* hidden;
    bool musicPlaying;
  };
  // A button names the current state and pressing it leaves that state. Clicking SoundOn while
  // sound is on stores 0 and brings up SoundOff; clicking SoundOff stores 1 and swaps them back.
  // The sound steps must leave the music playing.
  const Step steps[] = {
      {"SoundOn", "soundPref", 0, "Settings/SoundOff", "Settings/SoundOn", true},
      {"SoundOff", "soundPref", 1, "Settings/SoundOn", "Settings/SoundOff", true},
      {"MusicOn", "musicPref", 0, "Settings/MusicOff", "Settings/MusicOn", false},
      {"MusicOff", "musicPref", 1, "Settings/MusicOn", "Settings/MusicOff", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    ASSERT_TRUE(Click(s.click)) << "the button showing the current state is the one to press";
    EXPECT_EQ(Store().GetInt(s.key, -1), s.stored);
    EXPECT_TRUE(Active(s.shown));
    EXPECT_FALSE(Active(s.hidden));
    EXPECT_EQ(Sound().IsPlayingNow("music"), s.musicPlaying);
  }
  // The second step turned sound on again, so SoundOff is the hidden one by now.
  EXPECT_FALSE(Click("SoundOff")) << "a hidden button cannot be pressed";
}

TEST_F(AudioManagerTest, SwitchingSoundOffAndOnGatesTheNextEffects) {
  Start(ManagerScene());
  // This is the handler of the button shown while sound is on, so it turns sound off. SoundOfPress
  // below turns it back on.
  Manager().SoundOnPress();
  Manager().PlayButtonSound();
  EXPECT_EQ(OneShots(), 0);
  Manager().SoundOfPress();
  Manager().PlayButtonSound();
  EXPECT_EQ(Played(), std::vector<std::string>{"click"});
}

TEST_F(AudioManagerTest, MusicTurnedOffStaysStoppedThroughPauseAndResume) {
  Start(ManagerScene());
  Manager().PlayBgSound();
  Run(1);
  ASSERT_TRUE(Sound().IsPlayingNow("music"));

  // Called while music is on, this switches it off.
  Manager().MusicOnPress();
  EXPECT_FALSE(Sound().IsPlayingNow("music")) << "stopped at once";

  // The mission's pause stops the music, its resume asks for it again.
  Manager().StopBgMusic();
  Run(1);
  Manager().ResumeBgMusic();
  Run(1);
  EXPECT_FALSE(Sound().IsPlayingNow("music"));
  // The one start is the PlayBgSound above; the resume while music was off added none.
  EXPECT_EQ(Sound().PlayCount("music"), 1);

  Manager().MusicOfPress();
  EXPECT_TRUE(Sound().IsPlayingNow("music")) << "turning music on resumes it";
}

TEST_F(AudioManagerTest, AmbientSoundsEveryTwelveSecondsEvenAfterSoundIsTurnedOff) {
  Start(ManagerScene(kAmbience));
  // Three steps of 0.25 s end at 0.75 s, just short of the first sound.
  Run(0.75);
  EXPECT_TRUE(Played().empty()) << "the first one comes after 1 s";
  Run(0.5);
  ASSERT_EQ(Played().size(), 1u);

  Manager().SoundOnPress();
  // Brings the clock to 1.25 + 36 = 37.25 s with sound switched off. Sounds are due at 1, 13, 25
  // and 37 s, which makes four; the next would come at 49 s.
  Run(36);
  std::vector<double> times;
  for (auto& e : Sound().Entries())
    if (e.kind == AudioEventKind::OneShot) {
      EXPECT_TRUE(e.clip == "ambient_a" || e.clip == "ambient_b") << e.clip;
      times.push_back(e.gameTime);
    }
  ASSERT_EQ(times.size(), 4u);
  // A delayed call runs on the first step that reaches its time, so the tolerance is one step of
  // 0.25 s.
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 1.0 + 12.0 * i, 0.25) << i;
}

TEST_F(AudioManagerTest, AmbientSoundsAreNotStartedWhenMusicIsOffAtStart) {
  Settings(1, 0);
  Start(ManagerScene(kAmbience));
  // Long enough for both the sound at 1 s and the one at 13 s, had the repeating call been
  // started.
  Run(14);
  Manager().MusicOfPress();  // turning music on later does not start them either
  Run(26);
  // The music that was just turned on is a Play of the music clip, which OneShots leaves out.
  EXPECT_EQ(OneShots(), 0);
  EXPECT_FALSE(Manager().IsInvoking("playRandomSounds"));
}

TEST_F(AudioManagerTest, AmbientSoundsNeedASource) {
  Start(R"({"name": "Audio", "components": [
    {"type": "AudioManager", "bgSound": "music", "playRandomSound": true, "randomSounds": ["ambient_a"]}]})");
  Run(14);
  // With no source on the object the repeating call is not even scheduled, although music is on
  // and the list has a clip.
  EXPECT_FALSE(Manager().IsInvoking("playRandomSounds"));
  EXPECT_TRUE(Sound().Entries().empty());
}

TEST_F(AudioManagerTest, WithoutASourceOrClipsNothingPlaysAndNothingBreaks) {
  // No source on the object, no buttons, empty clip lists.
  Start(R"({"name": "Audio", "components": [{"type": "AudioManager", "bgSound": "music", "buttonSound": "click"}]})");
  EXPECT_EQ(Store().GetInt("soundPref", -1), 1);
  Manager().PlayBgSound();
  Manager().ResumeBgMusic();
  Manager().StopBgMusic();
  Manager().PlayButtonSound();
  Manager().PlayCounterSound();
  Manager().PlayMonsterSounds();
  Manager().playRandomSounds();
  // These handlers have no buttons to show or hide here, and must still store the setting.
  Manager().SoundOnPress();
  Manager().SoundOfPress();
  Manager().MusicOnPress();
  Manager().MusicOfPress();
  EXPECT_TRUE(Sound().Entries().empty());
  EXPECT_EQ(Store().GetInt("musicPref", -1), 1) << "the settings still switch";
}

TEST_F(AudioManagerTest, EmptyEffectListsDrawNothing) {
  // Repeats the monsterSounds key with an empty list, which replaces the two clips given earlier
  // in the scene.
  Start(ManagerScene(R"(, "monsterSounds": [])"));
  Manager().PlayMonsterSounds();
  // This scene has no randomSounds field, so the list is empty. The glass sound after it shows
  // that effects still play.
  Manager().playRandomSounds();
  Manager().PlayGlassBreakSound();
  EXPECT_EQ(Played(), std::vector<std::string>{"glass"});
}

TEST_F(AudioManagerTest, InstanceReadsAbsentOnceItsSceneIsGone) {
  Start(ManagerScene());
  ASSERT_TRUE(AudioManager::Instance);
  engine.GetContent().AddScene("Empty", R"({"objects": []})");
  ASSERT_TRUE(engine.LoadScene("Empty"));
  // The scene change takes effect at the end of a frame, so the old manager is gone only after
  // this step.
  engine.Step(0);
  EXPECT_FALSE(AudioManager::Instance);
}

}  // namespace
}  // namespace hedgerow::audiotest
