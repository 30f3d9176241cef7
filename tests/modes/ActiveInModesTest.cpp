/*
 * Checks that a group with ActiveInModes stays on only in the modes it lists, and that what sits
 * inside a group that was turned off does not start. The mode is written to the shared Constants,
 * the scene is played, and the outcome is read from the objects' active flags, the handlers'
 * instance slots and the shared counters. Since Constants and the slots are class-wide, they have
 * to be reset before the mode is set and the scene played.
 */
#include <string>
#include <vector>

#include "ModesFixture.h"
#include "mission/EnemiesHandler.h"
#include "modes/ZombiesHandler.h"

namespace hedgerow::test {
namespace {

// Two groups of one shared scene, each for some modes only, each holding a handler that claims a
// class-wide slot and writes the shared state on its first frame.
const char* kScene = R"({"objects": [
  {"name": "Soldiers", "components": [{"type": "ActiveInModes", "modes": [1, 3, 7]}],
   "children": [{"name": "Level0", "active": false},
                {"name": "Spawner", "components": [{"type": "EnemiesHandler", "enemiesLevelPositions": ["@Soldiers/Level0"],
                                                     "enemiesAlreadyCreated": [3]}]}]},
  {"name": "Covers", "components": [{"type": "ActiveInModes", "modes": [4]}],
   "children": [{"name": "Level0", "active": false, "children": [{"name": "Cover0", "active": false,
                  "children": [{"name": "P0"}, {"name": "P1"}]}]},
                {"name": "Handler", "components": [{"type": "ZombiesHandler", "totalLevels": ["@Covers/Level0"]}]}]},
  {"name": "Later", "active": false,
   "children": [{"name": "Group", "components": [{"type": "ActiveInModes", "modes": [4]}], "children": [{"name": "Inner"}]}]}
]})";

class ActiveInModesTest : public ModesTest {};

TEST_F(ActiveInModesTest, OnlyTheListedModesKeepTheGroupAndStartWhatIsInIt) {
  struct Case {
    int mode;
    bool soldiers;
    bool covers;
  };
  // Mode 0 is in neither list, so both groups must go and both counters stay at 0.
  const std::vector<Case> cases = {{1, true, false}, {7, true, false}, {4, false, true}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    // The statics outlive a scene. Without the reset, a slot or counter filled by the mode 1 case
    // could still be seen in the mode 4 case. It has to come before the mode is set, or it could
    // wipe it.
    ResetGameStatics();
    Constants::modeSelection_Index = c.mode;
    Constants::levelSelected = 0;
    Play(kScene);
    Frames(2);

    EXPECT_EQ(At("Soldiers")->ActiveSelf(), c.soldiers);
    EXPECT_EQ(EnemiesHandler::instance.Get() != nullptr, c.soldiers) << "a hidden spawner never takes the slot";
    EXPECT_EQ(At("Soldiers/Level0")->ActiveInHierarchy(), c.soldiers);
    EXPECT_EQ(Constants::totalEnemies, c.soldiers ? EnemiesHandler::kEnemiesByLevel[0] : 0);

    EXPECT_EQ(At("Covers")->ActiveSelf(), c.covers);
    EXPECT_EQ(ZombiesHandler::instance.Get() != nullptr, c.covers) << "a hidden cover handler never takes the slot";
    EXPECT_EQ(At("Covers/Level0/Cover0")->ActiveInHierarchy(), c.covers);
    EXPECT_EQ(Constants::coverIndex, c.covers ? 1 : 0);
    // The 2 matches the children P0 and P1 of Cover0, the single cover of the level.
    EXPECT_EQ(Constants::zombiesInCover, c.covers ? 2 : 0);
  }
}

// A group under a hidden parent decides when the parent is shown, from the mode of that moment.
TEST_F(ActiveInModesTest, AGroupFirstShownLaterDecidesThen) {
  // Each pass starts in mode 0, which the group does not list, so a decision taken too early would
  // hide it. Then 4 must keep it and 1 must hide it.
  for (const int mode : {4, 1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    ResetGameStatics();
    Constants::modeSelection_Index = 0;
    Play(kScene);
    EXPECT_TRUE(At("Later/Group")->ActiveSelf()) << "not decided while its parent is hidden";
    Constants::modeSelection_Index = mode;
    // The new mode has to be in place before the parent is shown, as that is when the group reads
    // it.
    At("Later")->SetActive(true);
    Frames(1);
    EXPECT_EQ(At("Later/Group")->ActiveSelf(), mode == 4);
    EXPECT_EQ(At("Later/Group/Inner")->ActiveInHierarchy(), mode == 4);
  }
}

}  // namespace
}  // namespace hedgerow::test
