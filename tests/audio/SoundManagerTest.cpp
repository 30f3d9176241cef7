/*
 * Checks the shop's sound manager, which plays everything through one source. Gameplay and result
 * sounds take the source over, while clicks and notices are one-shots. Each test builds the scene
 * with its own gameplay list, calls the manager and reads the journal for kind, clip and order.
 */
#include <map>
#include <set>

#include "AudioGameFixture.h"
#include "audio/SoundManager.h"

namespace hedgerow::audiotest {
namespace {

// The argument is pasted in as raw JSON, so it must be a complete array, brackets included.
std::string ShopScene(const std::string& gameplaySounds) {
  return R"({"name": "Shop", "components": [
    {"type": "AudioSource"},
    {"type": "_SoundManager", "_audioSource": "@Shop:AudioSource",
     "_levelCompleteSound": "complete", "_levelFailSound": "fail", "_buttonClickSound": "click",
     "_objectiveAchieved": "objective", "_maxedOutClip": "maxed",
     "_gameplaySounds": )" +
         gameplaySounds + "}]}";
}

class SoundManagerTest : public AudioGameTest {
 protected:
  SoundManager& Manager() { return *Get<SoundManager>("Shop"); }
};

TEST_F(SoundManagerTest, GameplaySoundNeverDrawsTheLastClip) {
  struct Case {
    const char* list;
    std::set<std::string> drawable;
  };
  // The last clip is left out of the draw unless it is the only one: three clips leave two to draw
  // from, two leave one, and a single clip still plays.
  const Case cases[] = {
      {R"(["gameplay_a"])", {"gameplay_a"}},
      {R"(["gameplay_a", "gameplay_b"])", {"gameplay_a"}},
      {R"(["gameplay_a", "gameplay_b", "gameplay_c"])", {"gameplay_a", "gameplay_b"}},
  };
  constexpr int kDraws = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    Engine fresh{Options()};
    RegisterGameAudioComponents(fresh.Types());
    fresh.GetContent().AddScene("Test", R"({"objects": [)" + ShopScene(c.list) + "]}");
    ASSERT_TRUE(fresh.LoadScene("Test"));
    // One step builds the scene, so the manager is used here before its first frame.
    fresh.Step(0);
    auto* manager = fresh.FindByPath("Shop")->GetComponent<SoundManager>();
    for (int i = 0; i < kDraws; ++i) manager->Play_Gameplay_Sound();

    std::map<std::string, int> seen;
    // Only Play entries are draws; replacing a playing clip journals a Stop as well.
    for (auto& e : fresh.System<Audio>().Entries())
      if (e.kind == AudioEventKind::Play) ++seen[e.clip];
    std::set<std::string> drawn;
    for (auto& [clip, n] : seen) {
      drawn.insert(clip);
      // The bar is half of a fair share. With two drawable clips, 300 / 2 / 2 = 75, so each must
      // come up more than 75 times of an expected 150.
      EXPECT_GT(n, kDraws / static_cast<int>(c.drawable.size()) / 2) << clip << " is drawn about uniformly";
    }
    EXPECT_EQ(drawn, c.drawable);
    EXPECT_TRUE(manager->_audioSource->IsPlaying());
  }
}

TEST_F(SoundManagerTest, EmptyGameplayListPlaysNothing) {
  Start(ShopScene("[]"));
  Manager().Play_Gameplay_Sound();
  EXPECT_TRUE(Sound().Entries().empty());
}

TEST_F(SoundManagerTest, ResultSoundsReplaceWhatTheSourcePlays) {
  Start(ShopScene(R"(["gameplay_a", "gameplay_b"])"));
  Manager().Play_Gameplay_Sound();
  Manager().Play_LevelComplete_Sound();
  const auto& e = Sound().Entries();
  // The entries are the gameplay Play, its Stop and the result's Play. The list has two clips and
  // the last is not drawn, so the stopped clip is known to be gameplay_a.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].kind, AudioEventKind::Stop);
  EXPECT_EQ(e[1].clip, "gameplay_a");
  EXPECT_EQ(e[2].kind, AudioEventKind::Play);
  EXPECT_EQ(e[2].clip, "complete");
  EXPECT_FALSE(Sound().IsPlayingNow("gameplay_a"));

  Manager().Play_LevelFailed_Sound();
  EXPECT_TRUE(Sound().IsPlayingNow("fail"));
  EXPECT_FALSE(Sound().IsPlayingNow("complete"));
  EXPECT_EQ(Manager()._audioSource->clip.name, "fail");
}

TEST_F(SoundManagerTest, PauseAndResumeTheGameplaySound) {
  Start(ShopScene(R"(["gameplay_a"])"));
  Manager().Play_Gameplay_Sound();
  Manager().Pause_Resume_GameplaySounds(true);
  EXPECT_FALSE(Manager()._audioSource->IsPlaying());
  EXPECT_EQ(Sound().Entries().back().kind, AudioEventKind::Pause);
  Manager().Pause_Resume_GameplaySounds(false);
  EXPECT_TRUE(Sound().IsPlayingNow("gameplay_a"));
}

TEST_F(SoundManagerTest, PlaysWhateverTheSoundSettingSays) {
  // Both settings are off, yet all three sounds below must play: this manager does not consult
  // them.
  Settings(0, 0);
  Start(ShopScene("[]"));
  Manager().Play_ButtonClick_Sound();
  Manager().Objective_Achieved();
  Manager().Play_MaxedOutClip();
  std::vector<std::string> oneShots;
  for (auto& e : Sound().Entries()) {
    EXPECT_EQ(e.kind, AudioEventKind::OneShot);
    oneShots.push_back(e.clip);
  }
  EXPECT_EQ(oneShots, (std::vector<std::string>{"click", "objective", "maxed"}));
  EXPECT_EQ(SoundManager::Instance.Get(), &Manager());
}

TEST_F(SoundManagerTest, WithoutASourceNothingPlays) {
  Start(R"({"name": "Shop", "components": [{"type": "_SoundManager", "_maxedOutClip": "maxed",
            "_gameplaySounds": ["gameplay_a"]}]})");
  Manager().Play_MaxedOutClip();
  Manager().Play_LevelComplete_Sound();
  Manager().Play_Gameplay_Sound();
  // False asks for a resume, which must also do nothing without a source.
  Manager().Pause_Resume_GameplaySounds(false);
  EXPECT_TRUE(Sound().Entries().empty());
}

}  // namespace
}  // namespace hedgerow::audiotest
