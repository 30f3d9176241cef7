/*
 * Runs the content check over the shipped content and over small folders made for one fault at a
 * time, and compares the errors with the expected text. Chapter composes a scene's JSON, Folder
 * writes it to disk beside a soldier template, the check reads that folder in Run, and Joined
 * turns its errors into one string to search. The fixture resets the game's statics around each
 * test and removes the folder at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/ContentCheckPasses.h"
#include "game/RegisterGame.h"

namespace hedgerow::test {
namespace {

// Each error is followed by a newline, so an expected text that ends in one matches only if the
// error stops there.
std::string Joined(const ContentCheck& check) {
  std::string out;
  for (auto& e : check.Errors()) out += e.Text() + "\n";
  return out;
}

// A chapter of two soldier levels written as records; the second level's points are given by the case.
std::string Levels(const std::string& secondPoints) {
  // Level 1 has as many points as enemies. Level 2 asks for 6, so five points give an error and
  // six give none.
  return R"([{"enemies": 4, "points": [[0, 0, 1], [0, 0, 2], [0, 0, 3], [0, 0, 4]]},
             {"enemies": 6, "points": )" +
         secondPoints + "}]";
}

// The level records inline, or (recordsFile) the name of the file in records/ that holds them.
std::string Chapter(const std::string& secondPoints, const std::string& extra = "",
                    const std::string& recordsFile = "") {
  // The three objects take indices 0 to 2, so an object spliced in through extra is /objects/3 in
  // the expected pointers. The text of extra must bring its own leading comma.
  return R"({"records": {"levels": )" + (recordsFile.empty() ? Levels(secondPoints) : "\"" + recordsFile + "\"") +
         R"(},
    "objects": [
      {"name": "LevelSetUp", "components": [{"type": "LevelHandler",
        "levelEnemies": {"for": "level", "in": "levels", "value": "${level.enemies}"}}]},
      {"name": "Spawner", "components": [{"type": "EnemiesHandler", "enemiesModel": "template:Soldier",
        "enemiesLevelPositions": {"for": "level", "in": "levels", "value": "@Levels/Level${level.number}"}}]},
      {"name": "Levels", "children": [{"for": "level", "in": "levels", "object": {"name": "Level${level.number}",
        "children": [{"for": "p", "in": "${level.points}", "object": {"name": "Point${p.number}", "position": "${p}"}}]}}]})" +
         extra + "]}";
}

}  // namespace

class ContentCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameStatics(); }
  void TearDown() override {
    ResetGameStatics();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  // A content folder holding one scene and the soldier template.
  std::string Folder(const std::string& scene, const std::string& records = "") {
    // The process id keeps test processes running side by side apart. Within one process the path
    // repeats, so the folder is removed first; otherwise a records file from an earlier case would
    // still be there for the next.
    dir_ = ::testing::TempDir() + "/content-check-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ + "/scenes");
    std::filesystem::create_directories(dir_ + "/templates");
    std::ofstream(dir_ + "/scenes/Chapter.json") << scene;
    std::ofstream(dir_ + "/templates/Soldier.json") << R"({"name": "Soldier"})";
    if (!records.empty()) {
      std::filesystem::create_directories(dir_ + "/records");
      // The list sits directly under records here, which is why the expected pointer is /records/1
      // and not /records/levels/1.
      std::ofstream(dir_ + "/records/ChapterLevels.json") << R"({"records": )" << records << "}";
    }
    return dir_;
  }
  std::string dir_;
};

TEST_F(ContentCheckTest, ShippedContentIsClean) {
  ContentCheck check(HEDGEROW_CONTENT_DIR);
  EXPECT_EQ(check.Run(ContentCheckPasses()), 0u) << Joined(check);
  // No errors would also be the result if files were skipped, so the scenes and templates handled
  // are counted against the files in their folders.
  EXPECT_EQ(check.Scenes().size(), check.FileNames("scenes").size());
  EXPECT_EQ(check.TemplatesBuilt(), check.FileNames("templates").size());
}

TEST_F(ContentCheckTest, FindsEachKindOfFaultNamingFileAndPointer) {
  const std::string five = "[[0, 0, 1], [0, 0, 2], [0, 0, 3], [0, 0, 4], [0, 0, 5]]";
  const std::string six = "[[0, 0, 1], [0, 0, 2], [0, 0, 3], [0, 0, 4], [0, 0, 5], [0, 0, 6]]";
  struct Case {
    std::string scene, error, records = "";
  } cases[] = {
      {Chapter(six), ""},
      {Chapter(five),
       "Chapter.json: at /records/levels/1: level 2's 6 enemies "
       "cannot all be spawned: \"Levels/Level2\" has 5 spawn points\n"},
      {Chapter("", "", "ChapterLevels"),
       "records/ChapterLevels.json: at /records/1: level 2's 6 enemies cannot all be spawned: \"Levels/Level2\" has 5 "
       "spawn points\n",
       Levels(five)},
      {Chapter(six, R"(, {"name": "Crowd", "components": [{"type": "EnemiesHandler",
         "enemiesLevelPositions": ["@Levels/Level1", "@Levels/Level2"], "enemiesAlreadyCreated": [3]}]})"),
       "Chapter.json: at /objects/3/components/0/enemiesAlreadyCreated: EnemiesHandler.enemiesAlreadyCreated has 1 "
       "entries but the scene's level records 2: one per level\n"},
      {Chapter(six, R"(, {"name": "Ok", "components": [{"type": "Button"}]})"),
       "Chapter.json: at /objects/3/components/0: button \"Ok\" calls nothing when used and no component reads it\n"},
      {Chapter(six, R"(, {"name": "Ok", "components": [{"type": "Button", "onClick": [
         {"target": "@Levels", "component": "LevelHandler", "operation": "Start"}]}]})"),
       "Chapter.json: at /objects/3/components/0/onClick/0/component: object \"Levels\" has no LevelHandler\n"},
  };
  for (auto& c : cases) {
    ContentCheck check(Folder(c.scene, c.records));
    size_t errors = check.Run(ContentCheckPasses());
    // Exactly one error: a fault must not set off further reports. For the case without an error
    // this count is the real test, as the search below finds an empty string at position 0.
    EXPECT_EQ(errors, c.error.empty() ? 0u : 1u) << Joined(check);
    EXPECT_NE(Joined(check).find(c.error), std::string::npos) << Joined(check);
  }
}

TEST_F(ContentCheckTest, AWholeGameWhoseSceneDoesNotBuildHasThatOneError) {
  // What the scene would have held is unknown: the whole-game survey would only list it as missing.
  std::string dir = Folder(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  // The scene list makes the folder a whole game. Without it, the single error would not show that
  // the survey holds back when a scene fails to build.
  std::ofstream(dir + "/scenes.json") << R"({"scenes": ["Chapter"]})";
  ContentCheck check(dir);
  EXPECT_EQ(check.Run(ContentCheckPasses()), 1u) << Joined(check);
  EXPECT_NE(Joined(check).find("Chapter.json: at /objects/0/components/0/type: unknown component type \"Nope\""),
            std::string::npos)
      << Joined(check);
}

}  // namespace hedgerow::test
