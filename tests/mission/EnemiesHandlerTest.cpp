/*
 * Checks the spawner that brings in replacement soldiers: the total of each level, the point where
 * each one appears, the crowding limit that holds one back and the delay on some levels. Start
 * selects the level before it plays the scene, because the spawner takes its total and starting
 * count from that choice on its first frame. Tests then call InstantiateEnemy directly and compare
 * the tagged bodies, the running count and the log. The last test loads small scenes whose own
 * totals must agree with the spawner's table.
 */
#include <array>
#include <string>
#include <vector>

#include "MissionLevelFixture.h"
#include "mission/EnemiesHandler.h"

namespace hedgerow::test {
namespace {

using Spawner = ::hedgerow::EnemiesHandler;

// The replacement soldier: its body is what the spawner counts as "Flesh".
const char* kSoldier = R"({"name": "Soldier", "children": [{"name": "Body", "tag": "Flesh"}]})";

// Spawn points for levels 0 and 10, 6 to 9, and 11; the parent of level 0 sits off the origin so that points
// are placed in world space.
const char* kScene = R"({"objects": [
  {"name": "Points", "children": [
    {"name": "Level0", "active": false, "position": [100, 0, 0], "children": [
      {"name": "A", "position": [1, 0, 0]}, {"name": "B", "position": [2, 0, 0]},
      {"name": "C", "position": [3, 0, 0], "rotation": [0, 90, 0]}, {"name": "D", "position": [4, 0, 5]}]},
    {"name": "Level8", "active": false, "children": [
      {"name": "A"}, {"name": "B", "position": [0, 0, 8]}]},
    {"name": "Level11", "active": false, "children": [
      {"name": "A"}, {"name": "B", "position": [0, 0, 11]}]}]},
  {"name": "Spawner", "components": [{"type": "EnemiesHandler",
    "enemiesLevelPositions": ["@Points/Level0", null, null, null, null, null, "@Points/Level8", "@Points/Level8",
                              "@Points/Level8", "@Points/Level8", "@Points/Level0", "@Points/Level11"],
    "enemiesModel": "template:Soldier",
    "enemiesAlreadyCreated": [2, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 1]}]}
]})";

class EnemiesHandlerTest : public MissionLevelTest {
 protected:
  void SetUp() override {
    MissionLevelTest::SetUp();
    // The scene names the soldier just as a template, so it has to be registered before a spawn.
    engine.GetContent().AddTemplate("Soldier", kSoldier);
  }
  void Start(int level) {
    Constants::levelSelected = level;
    Play(kScene);
  }
  Spawner* Handler() const { return Spawner::instance.Get(); }
  // Looks for the tagged bodies and returns their parents, the soldiers themselves. Objects from
  // AddFlesh have no parent named Soldier, so they add to the crowd but not to this list.
  std::vector<GameObject*> Spawned() const {
    std::vector<GameObject*> out;
    for (GameObject* body : engine.FindAllWithTag("Flesh"))
      if (body->Parent() && body->Parent()->Name() == "Soldier") out.push_back(body->Parent());
    return out;
  }
  // Live "Flesh" objects that are not spawned soldiers: the soldiers already in the level.
  void AddFlesh(int count) {
    for (int i = 0; i < count; ++i) engine.CreateObject("Placed" + std::to_string(i))->SetTag("Flesh");
  }
  // The lines are counted because the first frame already writes one; a test compares the number
  // before and after its call. A result of 0 from rfind with start 0 means that the line begins
  // with the text.
  size_t CreatedLines() {
    size_t n = 0;
    for (auto& line : engine.GetLog().Lines())
      if (line.text.rfind("total enemies created ", 0) == 0) ++n;
    return n;
  }
};

using EnemiesHandler = EnemiesHandlerTest;

TEST_F(EnemiesHandler, FirstFrameSetsTheLevelsTotalAndFleshLimit) {
  // The index is the level, so level 0 has 4 enemies and level 14 has 20.
  const std::array<int, 15> totals = {4, 6, 7, 8, 10, 11, 5, 10, 12, 15, 7, 12, 14, 15, 20};
  // The range runs past both ends of the table: for -1, 15 and 16 the earlier total of 42 must
  // survive.
  for (int level = -1; level <= 16; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Constants::totalEnemies = 42;  // what the level set-up may have written before
    // Values other than zero prove that the first frame resets both counters.
    Constants::killCounter = 3;
    Constants::headShotCounter = 2;
    Start(level);
    ASSERT_NE(Handler(), nullptr);
    const bool inTable = level >= 0 && level < 15;
    EXPECT_EQ(Constants::totalEnemies, inTable ? totals[level] : 42);
    EXPECT_EQ(Handler()->EnemiesLength(), level == 11 ? 5 : 3);
    EXPECT_EQ(Constants::killCounter, 0);
    EXPECT_EQ(Constants::headShotCounter, 0);
  }
}

TEST_F(EnemiesHandler, FirstFrameShowsTheLevelsSoldiersAndCountsThoseAlreadyThere) {
  Start(0);
  EXPECT_TRUE(Shown("Points/Level0"));
  EXPECT_FALSE(Shown("Points/Level8"));
  // The scene lists 2 soldiers as already created for level 0, so counting goes on from 2.
  EXPECT_EQ(Handler()->TotalEnemiesCreated(), 2);
  EXPECT_TRUE(engine.GetLog().Has("total enemies created 2 total is 4"));

  // A level with neither spawn points nor a count is logged and counts from 0.
  Start(13);
  EXPECT_EQ(Handler()->TotalEnemiesCreated(), 0);
  EXPECT_TRUE(engine.GetLog().Contains("level 13 has no entry in enemiesAlreadyCreated"));
  EXPECT_TRUE(engine.GetLog().Contains("level 13 has no entry in enemiesLevelPositions"));
  // The count of 0 is below the level's total of 15 and nobody is crowding the level, so the
  // missing points alone prevent this spawn.
  Handler()->InstantiateEnemy();
  EXPECT_TRUE(Spawned().empty());
}

TEST_F(EnemiesHandler, SpawnsAtTheNextPointUntilTheTotal) {
  Start(0);
  // The count also picks the point: 2 already created means index 2, which is C. Its local x of 3
  // under a parent at 100 gives 103.
  Handler()->InstantiateEnemy();
  auto spawned = Spawned();
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0]->Position(), Vec3(103, 0, 0)) << "point C, the third in spawn order";
  EXPECT_EQ(spawned[0]->Forward(), Vec3(0, 0, 1)) << "no rotation, whatever the point's";
  EXPECT_EQ(Handler()->TotalEnemiesCreated(), 3);

  Handler()->InstantiateEnemy();
  spawned = Spawned();
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[1]->Position(), Vec3(104, 0, 5));
  EXPECT_EQ(Handler()->TotalEnemiesCreated(), 4);

  // The total is reached: still logged, nothing spawned.
  engine.GetLog().Clear();
  Handler()->InstantiateEnemy();
  EXPECT_EQ(Spawned().size(), 2u);
  EXPECT_EQ(Handler()->TotalEnemiesCreated(), 4);
  EXPECT_TRUE(engine.GetLog().Has("total enemies created 4 total is 4"));
}

TEST_F(EnemiesHandler, NoReplacementWhileTooManyFleshObjectsLive) {
  struct Case {
    int level;
    int flesh;
    bool spawns;
  };
  // The limit is 3, and 5 on level 11; a count equal to the limit still spawns.
  for (const Case& c : {Case{0, 3, true}, Case{0, 4, false}, Case{11, 5, true}, Case{11, 6, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", flesh " + std::to_string(c.flesh));
    Start(c.level);
    AddFlesh(c.flesh);
    // Taken after Start, so the line written on the first frame is not mistaken for one from the
    // call.
    const size_t lines = CreatedLines();
    Handler()->InstantiateEnemy();
    EXPECT_EQ(Spawned().size(), c.spawns ? 1u : 0u);
    EXPECT_EQ(CreatedLines(), lines + (c.spawns ? 1 : 0)) << "a crowded level writes no line";
  }
}

TEST_F(EnemiesHandler, ReplacementsComeThreeGameSecondsLateOnLevelsSevenToNine) {
  // Levels 6 and 10 lie just outside the delayed range and must spawn within the call itself.
  for (int level : {6, 7, 8, 9, 10}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Start(level);
    const bool late = level >= 7 && level <= 9;
    const int created = Handler()->TotalEnemiesCreated();
    Handler()->InstantiateEnemy();
    if (!late) {
      EXPECT_EQ(Handler()->TotalEnemiesCreated(), created + 1);
      continue;
    }
    EXPECT_EQ(Handler()->TotalEnemiesCreated(), created);
    // With the time scale at 0, ten seconds of stepping must not use up any of the delay.
    engine.SetTimeScale(0.0);
    engine.Step(10.0);
    EXPECT_TRUE(Spawned().empty()) << "game time stands still while paused";
    engine.SetTimeScale(1.0);
    // 2.9 s is just short of the delay, and the 0.1 s below completes the three seconds.
    engine.Step(2.9);
    EXPECT_TRUE(Spawned().empty());
    engine.Step(0.1);
    ASSERT_EQ(Spawned().size(), 1u);
    // One soldier counts as created on these levels, so the next point is index 1, B at z = 8.
    EXPECT_EQ(Spawned()[0]->Position(), Vec3(0, 0, 8));
    EXPECT_EQ(Handler()->TotalEnemiesCreated(), created + 1);
  }
}

TEST_F(EnemiesHandler, LateReplacementCountsTheFleshWhenItIsDue) {
  Start(8);
  // Four bodies are one over the limit of 3, so a check made at the call would refuse. Removing
  // one leaves 3, which is allowed when the delay ends.
  AddFlesh(4);
  Handler()->InstantiateEnemy();
  engine.Destroy(engine.Find("Placed0"));  // one soldier of the level is gone by then
  engine.Step(1.0);
  EXPECT_TRUE(Spawned().empty());
  engine.Step(2.0);
  EXPECT_EQ(Spawned().size(), 1u);
}

TEST_F(EnemiesHandler, SpawnWithoutAFreePointIsSkipped) {
  Start(8);  // total 12, but only two points
  Handler()->InstantiateEnemy();
  engine.Step(3.0);
  ASSERT_EQ(Spawned().size(), 1u);
  // The count is now 2 but the points end at index 1. The skipped spawn must leave the count at 2.
  Handler()->InstantiateEnemy();
  engine.Step(3.0);
  EXPECT_EQ(Spawned().size(), 1u);
  EXPECT_EQ(Handler()->TotalEnemiesCreated(), 2);
  EXPECT_TRUE(engine.GetLog().Contains("Level8 has no spawn point 2; spawn skipped"));
}

}  // namespace
}  // namespace hedgerow::test

namespace hedgerow::test {
namespace {

TEST_F(EnemiesHandler, SceneWhoseLevelTotalsDisagreeWithTheTableFailsToLoadNamingBoth) {
  // Pastes the given list into a scene where a LevelHandler stands beside the spawner, so the two
  // scenes differ in their totals alone.
  auto scene = [](const std::string& totals) {
    return R"({"objects": [
      {"name": "Spawner", "components": [{"type": "EnemiesHandler", "enemiesModel": "template:Soldier"}]},
      {"name": "LevelSetUp", "components": [{"type": "LevelHandler", "levelEnemies": )" +
           totals + "}]}]}";
  };
  engine.GetContent().AddScene("Agrees", scene("[4, 6, 7]"));
  EXPECT_TRUE(engine.LoadScene("Agrees"));
  // The third entry is 9 where the table has 7. The path in the message counts from 0 and its
  // wording from 1, hence index 2 and level 3.
  engine.GetContent().AddScene("Disagrees", scene("[4, 6, 9]"));
  EXPECT_FALSE(engine.LoadScene("Disagrees"));
  EXPECT_TRUE(engine.GetLog().Contains(
      "Disagrees.json: at /objects/1/components/0/levelEnemies/2: level 3 has 9 enemies in levelEnemies but 7 in "
      "the spawner's table EnemiesHandler::kEnemiesByLevel"));
}

}  // namespace
}  // namespace hedgerow::test
