/*
 * Plays the cover mode, in which the covers of a level wake one after another. Walking the player
 * into the awake cover sets off its trigger, which spawns one zombie per child; each death is
 * counted, and when the count reaches the cover's number the handler wakes the next cover and
 * turns the indicator and the arrow to it. The counters live in Constants and are shared by the
 * trigger, the handler and the mission's end, so the tests read them there. Start has to come
 * before any lookup of a cover, and Enter before KillOne, which needs a living zombie.
 */
#include <string>
#include <vector>

#include "ModesFixture.h"
#include "audio/AudioManager.h"
#include "mission/SceneUIManager.h"
#include "modes/MonsterTrigger.h"
#include "modes/ZombiesHandler.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "player/LookAt.h"
#include "player/TargetDirectionIndicator.h"

namespace hedgerow::test {
namespace {

// Wide enough to keep the covers apart: each trigger box is 4 units across and reaches 2 units
// from its cover, so a player placed on one cover is not inside the next.
constexpr float kCoverSpacing = 20.0f;
const Vec3 kAway{-50.0f, 0.0f, 0.0f};

// A framework character: each death is one kill of the game's rules.
const char* kZombie = R"({"name": "Zombie", "components": [{"type": "CharacterDamage", "hitPoints": 100}]})";

// Level 0 of the cover mode with one cover per entry of `covers` (its number of spawn points),
// covers 20 units apart along +X; the player far from all of them, his look-at arrow hidden.
std::string CoverScene(const std::vector<int>& covers, bool isChapter_1 = true) {
  std::string list;
  for (size_t c = 0; c < covers.size(); ++c) {
    std::string points;
    for (int p = 0; p < covers[c]; ++p)
      points += std::string(p ? "," : "") + R"({"name": "P)" + std::to_string(p) + R"(", "position": [)" +
                std::to_string(p) + R"(, 0, 1]})";
    list += std::string(c ? "," : "") + R"({"name": "Cover)" + std::to_string(c) + R"(", "active": false,
      "position": [)" +
            std::to_string(kCoverSpacing * static_cast<float>(c)) + R"(, 0, 0],
      "components": [{"type": "MonsterTrigger", "zombies": ["template:Zombie"], "isChapter_1": )" +
            (isChapter_1 ? "true" : "false") + R"(,
                      "npcsToTrigger": ["@Npc"]},
                     {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "MinimapMarker"}],
      "children": [)" +
            points + "]}";
  }
  // The level and its covers begin inactive, so any that is active later was woken by the handler.
  // The arrow, the distance display and the completion dialogue begin hidden for the same reason.
  // The indicator stands last in the list, behind the handler that has to give it a target.
  return R"({"objects": [
    {"name": "Audio", "components": [{"type": "AudioSource"},
      {"type": "AudioManager", "bgSound": "music", "sirenClip": "siren"}]},
    {"name": "Arrow", "active": false, "components": [{"type": "LookAt"}]},
    {"name": "Npc"},
    {"name": "Player", "tag": "Player", "position": [-50, 0, 0],
     "components": [{"type": "CharacterMover"}, {"type": "FPSPlayer", "lookAtComponent": "@Arrow:LookAt"}]},
    {"name": "HUD", "components": [{"type": "SceneUIManager", "targetDistanceIndicator": "@HUD/Distance",
      "gameCompleteDialogue": "@HUD/Complete", "fpsPlayer": "@Player:FPSPlayer", "fPSPlayer": "@Player:FPSPlayer"}],
     "children": [{"name": "Distance", "active": false}, {"name": "Complete", "active": false}]},
    {"name": "Levels", "children": [{"name": "Level0", "active": false, "children": [)" +
         list + R"(]}]},
    {"name": "Covers", "components": [{"type": "ZombiesHandler", "totalLevels": ["@Levels/Level0"]}]},
    {"name": "Indicator", "components": [{"type": "TargetDirectionIndicator", "player": "@Player"}]}
  ]})";
}

class CoverModeTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
    engine.GetContent().AddTemplate("Zombie", kZombie);
  }

  // The selected level is written before the scene plays, because the handler picks its level root
  // in the first frames. All scenes built here have a single root, so the index has to be 0.
  void Start(const std::vector<int>& covers, int totalEnemies, bool isChapter_1 = true) {
    Constants::levelSelected = 0;
    Play(CoverScene(covers, isChapter_1));
    Constants::totalEnemies = totalEnemies;  // what the level set-up would have written
  }
  GameObject* Cover(int c) const { return At("Levels/Level0/Cover" + std::to_string(c)); }
  // Walks the player into cover c and out again.
  void Enter(int c, const std::string& tag = "Player") {
    // The tag is set before the move, so the trigger meets the body with the tag under test. One
    // frame inside lets the entry register and one frame outside ends it, which makes a second
    // call a new entry. The player's tag is put back for later lookups.
    GameObject* player = At("Player");
    player->SetTag(tag);
    player->SetPosition(Cover(c)->Position());
    Frames(1);
    player->SetPosition(kAway);
    Frames(1);
    player->SetTag("Player");
  }
  // A killed character can remain in the scene, so the dead flag decides and not mere presence.
  std::vector<GameObject*> LiveZombies() const {
    std::vector<GameObject*> out;
    for (GameObject* z : Named("Zombie"))
      if (auto* health = z->GetComponent<CharacterDamage>(); health && !health->dead) out.push_back(z);
    return out;
  }
  // The damage of 1000 is far above the 100 hit points, so one call is one death. The frame
  // afterwards lets the wake of the next cover take effect before the caller looks.
  void KillOne() {
    auto zombies = LiveZombies();
    ASSERT_FALSE(zombies.empty());
    zombies.front()->GetComponent<CharacterDamage>()->ApplyDamage(1000.0f, {0, 0, 1}, kAway, nullptr, true);
    Frames(1);
  }
  bool MusicPlaying() { return Sound().IsPlayingNow("music"); }
  bool DistanceShown() const { return At("HUD/Distance")->ActiveSelf(); }
  int Awake() const {
    int n = 0;
    for (size_t c = 0; c < At("Levels/Level0")->ChildCount(); ++c) n += At("Levels/Level0")->Child(c)->ActiveSelf();
    return n;
  }

  GameObject* Indicated() const { return engine.FindObjectOfType<TargetDirectionIndicator>(true)->targetpos.Get(); }
  GameObject* LookedAt() const { return At("Arrow")->GetComponent<LookAt>()->m_target.Get(); }
};

TEST_F(CoverModeTest, FirstFrameWakesTheFirstCoverAndPointsTheGuidanceAtIt) {
  Start({2, 3, 4}, 9);
  EXPECT_EQ(ZombiesHandler::instance.Get(), engine.FindObjectOfType<ZombiesHandler>());
  EXPECT_TRUE(At("Levels/Level0")->ActiveSelf());
  EXPECT_TRUE(Cover(0)->ActiveSelf());
  EXPECT_EQ(Awake(), 1);
  // With covers of 2, 3 and 4 points, the number to kill is that of the first cover alone, not the
  // total of 9. The cover index already reads 1: it counts the covers woken, which makes it the
  // index of the next one too.
  EXPECT_EQ(Constants::zombiesInCover, 2);
  EXPECT_EQ(Constants::totalCovers, 3);
  EXPECT_EQ(Constants::coverIndex, 1);
  EXPECT_EQ(Constants::tempKillCounter, 0);
  EXPECT_TRUE(DistanceShown());
  EXPECT_EQ(Indicated(), Cover(0)) << "the indicator starts after the handler, and is found all the same";
  EXPECT_EQ(LookedAt(), Cover(0)) << "the cover's trigger turns the arrow as it wakes";
  EXPECT_TRUE(At("Arrow")->ActiveSelf());
  EXPECT_FALSE(At("Npc")->ActiveSelf()) << "the trigger hides its characters on its first frame";
}

// Plays a level through: enters each awake cover and kills what it spawned, one by one, noting at
// which kill each cover woke and whether the music stopped with each wake and came back on entry.
TEST_F(CoverModeTest, CoversWakeInOrderWhenTheLiveOnesZombiesAreAllDead) {
  struct Case {
    std::vector<int> covers;
    std::vector<int> wakeKills;  // the kill on which covers 1, 2, ... woke
  };
  // Wakes fall on running totals: covers of 2, 3 and 4 wake the second on kill 2 and the third on
  // kill 2 + 3 = 5. Clearing the last cover wakes nothing, so each list of wakes is one shorter
  // than its list of covers.
  const std::vector<Case> cases = {
      {{2, 3, 4}, {2, 5}},
      {{4, 3, 2}, {4, 7}},
      {{1}, {}},
      {{3, 1}, {3}},
  };
  for (const Case& c : cases) {
    int total = 0;
    for (int n : c.covers) total += n;
    SCOPED_TRACE("covers of " + std::to_string(c.covers.size()) + ", " + std::to_string(total) + " zombies");
    Start(c.covers, total);
    std::vector<int> wakes;
    int kills = 0;
    for (size_t cover = 0; cover < c.covers.size(); ++cover) {
      ASSERT_TRUE(Cover(static_cast<int>(cover))->ActiveSelf());
      Enter(static_cast<int>(cover));
      EXPECT_TRUE(MusicPlaying()) << "entering cover " << cover;
      EXPECT_FALSE(DistanceShown());
      EXPECT_FALSE(At("Arrow")->ActiveSelf());
      ASSERT_EQ(LiveZombies().size(), static_cast<size_t>(c.covers[cover]));
      for (int z = 0; z < c.covers[cover]; ++z) {
        const int awakeBefore = Awake();
        KillOne();
        ++kills;
        if (Awake() > awakeBefore) {
          wakes.push_back(kills);
          EXPECT_FALSE(MusicPlaying()) << "a wake stops the music (kill " << kills << ")";
          EXPECT_TRUE(DistanceShown());
          EXPECT_EQ(Constants::tempKillCounter, 0);
          // The count now belongs to the cover just woken, and the kill counter above has gone
          // back to 0 to match. Reading cover + 1 stays in range as long as the last cover wakes
          // nothing.
          EXPECT_EQ(Constants::zombiesInCover, c.covers[cover + 1]);
          EXPECT_EQ(Indicated(), Cover(static_cast<int>(cover) + 1));
          EXPECT_EQ(LookedAt(), Cover(static_cast<int>(cover) + 1));
          EXPECT_TRUE(At("Arrow")->ActiveSelf());
        }
      }
    }
    EXPECT_EQ(wakes, c.wakeKills);
    EXPECT_EQ(Constants::coverIndex, Constants::totalCovers);
    EXPECT_TRUE(MusicPlaying()) << "the last cover's clearing leaves the music on";
    EXPECT_EQ(Constants::killCounter, total);
    Run(SceneUIManager::kDialogDelay + 0.1);
    EXPECT_TRUE(At("HUD/Complete")->ActiveSelf()) << "the mission ends through the enemy total";
    EXPECT_EQ(Indicated(), Cover(static_cast<int>(c.covers.size()) - 1));
  }
}

TEST_F(CoverModeTest, ZombiesSpawnAtTheCoversChildrenWithNoRotation) {
  Start({3}, 3);
  // Turning the cover makes the check meaningful: a zombie that took over its rotation would face
  // 90 degrees instead of none. The points are read after the turn, since it moves them, and
  // before the entry.
  Cover(0)->SetRotation(QuatFromEuler({0, 90, 0}));
  std::vector<Vec3> points;
  for (size_t p = 0; p < Cover(0)->ChildCount(); ++p) points.push_back(Cover(0)->Child(p)->Position());
  Enter(0);
  auto zombies = LiveZombies();
  ASSERT_EQ(zombies.size(), 3u);
  for (size_t i = 0; i < zombies.size(); ++i) {
    EXPECT_EQ(zombies[i]->Position(), points[i]);
    EXPECT_EQ(zombies[i]->Rotation(), QuatIdentity());
    EXPECT_EQ(zombies[i]->Parent(), nullptr) << "not one more child of the cover";
  }
  EXPECT_EQ(Sound().PlayCount("siren"), 1);
  EXPECT_EQ(Constants::zombiesInCover, 3) << "the cover's count is its spawn points";
}

TEST_F(CoverModeTest, ACoverFiresOnceAndOnlyForThePlayerWhileItsFlagIsSet) {
  struct Case {
    const char* what;
    bool isChapter_1;
    const char* tag;
    int entries;
    size_t spawned;
  };
  for (const Case& c :
       {Case{"the player, twice", true, "Player", 2, 2}, Case{"an untagged body", true, "Untagged", 1, 0},
        Case{"flag cleared", false, "Player", 1, 0}}) {
    SCOPED_TRACE(c.what);
    Start({2, 2}, 4, c.isChapter_1);
    for (int i = 0; i < c.entries; ++i) Enter(0, c.tag);
    EXPECT_EQ(LiveZombies().size(), c.spawned);
    const bool fired = c.spawned > 0;
    EXPECT_EQ(Sound().PlayCount("siren"), fired ? 1 : 0);
    EXPECT_EQ(Cover(0)->GetComponent<BoxCollider>() == nullptr, fired) << "the volume goes with the first entry";
    EXPECT_EQ(Cover(0)->GetComponent<MinimapMarker>() == nullptr, fired);
    EXPECT_EQ(DistanceShown(), !fired);
    // The play counts live in the engine's sound system, which all cases share; without clearing
    // them the siren of the first case would be counted again in the next.
    Sound().ClearJournal();
  }
}

// The two kills in the first cover wake the second, which has no points and so expects 0 kills.
// The comparison runs on a kill, and none can come from an empty cover, so the third cover stays
// asleep. Entering still starts the music.
TEST_F(CoverModeTest, ACoverWithoutChildrenIsNeverCleared) {
  Start({2, 0, 3}, 5);
  Enter(0);
  KillOne();
  KillOne();
  ASSERT_TRUE(Cover(1)->ActiveSelf());
  EXPECT_EQ(Constants::zombiesInCover, 0);
  Enter(1);
  EXPECT_TRUE(LiveZombies().empty());
  EXPECT_TRUE(MusicPlaying());
  Run(5.0);
  EXPECT_FALSE(Cover(2)->ActiveSelf()) << "no kill, so the rule never runs";
  EXPECT_EQ(Constants::coverIndex, 2);
}

TEST_F(CoverModeTest, ActiveNextCoverPastTheLastCoverOnlyShowsTheDistanceAndLogs) {
  Start({1}, 1);
  Enter(0);
  ASSERT_FALSE(DistanceShown());
  // Empties the log so that the line found below comes from the direct call. The 1 at its end is
  // the cover index, which equals the number of covers and must not rise further.
  engine.GetLog().Clear();
  ZombiesHandler::instance->ActiveNextCover();
  EXPECT_TRUE(DistanceShown());
  EXPECT_TRUE(engine.GetLog().Has(" call active next cover  : 1"));
  EXPECT_EQ(Constants::coverIndex, 1);
  EXPECT_EQ(Awake(), 1);
}

TEST_F(CoverModeTest, ALevelWithoutARootWakesNothing) {
  // Start would write level 0, so this test sets the index itself and plays the scene directly.
  // The handler's list has one entry, which puts index 3 past its end: the level is logged, no
  // cover is counted and the cover index still ends at 1.
  Constants::levelSelected = 3;
  Play(CoverScene({2}));
  EXPECT_EQ(Awake(), 0);
  EXPECT_EQ(Constants::totalCovers, 0);
  EXPECT_EQ(Constants::coverIndex, 1);
  EXPECT_TRUE(engine.GetLog().Contains("level 3 has no entry in totalLevels"));
}

}  // namespace
}  // namespace hedgerow::test
