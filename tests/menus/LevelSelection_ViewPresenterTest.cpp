/*
 * Covers the level lists of the newer menu, one list per chapter mode: locks, the video unlock,
 * the economy popup, the reported events and the way on to the gun screen. Progress and remote
 * values are written before the menu starts, and a list opens when its root object is made active.
 * Choosing a level and confirming it are two calls: Select_Level_Random sets the shared level, and
 * OnSelectPress leaves for the gun screen. Confirming puts the list on the manager's menu stack,
 * from which Back returns to it. Button states are read as strings with one digit per level, so a
 * whole list can be compared at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "MenuFixture.h"
#include "core/DataManager.h"

using hedgerow::Button;
using hedgerow::Constants;
using hedgerow::DataManager;
using hedgerow::EventTrigger;
using hedgerow::Image;
using hedgerow::SettingsKeys;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

class LevelSelectionTest : public hedgerow::menutest::MenuTest {
 protected:
  // Any overlay in front is closed and one frame runs, so each test begins with the menu itself.
  void StartMenu() {
    Start();
    CloseOverlay();
    Frames(1);
  }
  std::string Root(int mode) { return "Canvas/Levels" + std::to_string(mode); }
  void Open(int mode) { Obj(Root(mode))->SetActive(true); }

  // One character per level: '1' when its button is usable / its trigger enabled / its lock
  // image shows / its watch-video marker shows.
  std::string Usable(int mode) {
    std::string out;
    for (int i = 0; i < hedgerow::menutest::kLevelButtons; ++i)
      out += Get<Button>(Root(mode) + "/L" + std::to_string(i))->interactable ? '1' : '0';
    return out;
  }
  std::string Triggers(int mode) {
    std::string out;
    for (int i = 0; i < hedgerow::menutest::kLevelButtons; ++i)
      out += Get<EventTrigger>(Root(mode) + "/L" + std::to_string(i))->Enabled() ? '1' : '0';
    return out;
  }
  std::string Shown(int mode, const char* child) {
    std::string out;
    for (int i = 0; i < hedgerow::menutest::kLevelButtons; ++i)
      out += Active(Root(mode) + "/L" + std::to_string(i) + "/" + child) ? '1' : '0';
    return out;
  }
};

}  // namespace

using LevelSelection = LevelSelectionTest;

TEST_F(LevelSelection, ShowsTheChaptersProgressAndMarksTheFirstLockedLevel) {
  struct Case {
    int progress;
    const char* usable;
    const char* locks;
    const char* markers;
  };
  // Progress counts completed levels, so one more than that is usable: with 3 completed, L0 to L3
  // are open, and L4 is locked and carries the video marker. From 9 on all ten are open and no
  // marker is left.
  const Case cases[] = {
      {0, "1000000000", "0111111111", "0100000000"},
      {3, "1111000000", "0000111111", "0000100000"},
      {9, "1111111111", "0000000000", "0000000000"},
      {15, "1111111111", "0000000000", "0000000000"},  // more progress than levels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    SetProgress(1, c.progress);
    StartMenu();
    Open(1);
    EXPECT_EQ(Usable(1), c.usable);
    EXPECT_EQ(Triggers(1), c.usable);
    EXPECT_EQ(Shown(1, "Lock"), c.locks);
    EXPECT_EQ(Shown(1, "Video"), c.markers);
    // Another chapter's progress does not show here.
    EXPECT_EQ(Usable(0).substr(0, 1), "1");
  }
}

TEST_F(LevelSelection, LockingReadsOnlyItsOwnChaptersProgress) {
  // Both lists are open at the same time, with different progress: 2 gives three usable levels and
  // 6 gives seven.
  SetProgress(0, 2);
  SetProgress(8, 6);
  StartMenu();
  Open(0);
  Open(8);
  EXPECT_EQ(Usable(0), "1110000000");
  EXPECT_EQ(Usable(8), "1111111000");
}

TEST_F(LevelSelection, ARandomPickNeverChoosesTheLastLevel) {
  StartMenu();
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    // Both 10 and -1 lie outside the levels 0 to 9, and either one asks for a random pick.
    Levels(0)->Select_Level_Random(i % 2 ? 10 : -1);
    ASSERT_GE(Constants::levelSelected, 0);
    ASSERT_LE(Constants::levelSelected, 8);
    seen.insert(Constants::levelSelected);
  }
  // All nine values from 0 to 8 must turn up. With 300 draws the chance of missing one is
  // practically nil, so the test does not fail by luck.
  EXPECT_EQ(seen.size(), 9u);
  // A valid index is taken as it is; even 9 can be chosen this way, though the random pick leaves
  // it out.
  for (int level : {0, 5, 9}) {
    Levels(0)->Select_Level_Random(level);
    EXPECT_EQ(Constants::levelSelected, level);
    EXPECT_TRUE(GetLog().Has("selected level no : " + std::to_string(level)));
  }
}

TEST_F(LevelSelection, TheEconomyPopUpShowsWhileFewLevelsAreCompleted) {
  struct Case {
    int levelsUnlocked;
    std::set<int> shownOn;
  };
  // The limit differs between the lists: at 0 completed levels modes 0, 1, 2, 7, 8 and 9 show the
  // popup, at 11 modes 8 and 9 no longer do, at 12 mode 7 has dropped out too, and at 19 none is
  // left.
  const Case cases[] = {{12, {0, 1, 2}}, {19, {}}, {0, {0, 1, 2, 7, 8, 9}}, {11, {0, 1, 2, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelsUnlocked);
    SettingsKeys::LevelsUnlocked.Write(Store(), c.levelsUnlocked);
    StartMenu();
    for (auto& list : hedgerow::menutest::kLevelLists) {
      Open(list.mode);
      EXPECT_EQ(Active(Root(list.mode) + "/Economy"), c.shownOn.count(list.mode) == 1) << list.mode;
    }
  }
}

TEST_F(LevelSelection, ActivationAndSelectionEventsNameTheChapter) {
  struct Case {
    int mode;
    const char* opened;
    const char* selected;  // with level 3 chosen
  };
  // Level 3 is reported as Level_4, since events count from 1. The chapter numbers are not always
  // the mode plus one, and modes 7 and 9 share the same selection event, so each text is written
  // out in full.
  const Case cases[] = {
      {0, "Level_Selection_Screen_Chapter_1", "Chapter_1_Level_Selection_Scren_Level_4_Selected"},
      {1, "Level_Selection_Screen_Chapter_2", "Chapter_2_Level_Selection_Scren_Level_4_Selected"},
      {2, "Level_Selection_Screen_Chapter_3", "Chapter_3_Level_Selection_Scren_Level_4_Selected"},
      // Mode 7 opens as chapter 4 but selects as chapter 8.
      {7, "Level_Selection_Screen_Chapter_4",
       "Level_Selection_Screen_Chapter_8_Level_Selection_Scren_Level_4_Selected"},
      {8, "Level_Selection_Screen_Chapter_7",
       "Level_Selection_Screen_Chapter_7_Level_Selection_Scren_Level_4_Selected"},
      {9, "Level_Selection_Screen_Chapter_8",
       "Level_Selection_Screen_Chapter_8_Level_Selection_Scren_Level_4_Selected"},
  };
  StartMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const size_t since = Journal().Size();
    Open(c.mode);
    // Opening must report exactly this one event, whereas the check after confirming allows others
    // beside it.
    EXPECT_THAT(EventsSince(since), ElementsAre(c.opened));
    Levels(c.mode)->Select_Level_Random(3);
    const size_t selected = Journal().Size();
    Levels(c.mode)->OnSelectPress();
    EXPECT_THAT(EventsSince(selected), Contains(c.selected));
    // Confirming can leave an overlay in front, which has to go before the next list opens.
    CloseOverlay();
  }
}

namespace {

class LevelSelectionConfirm : public LevelSelectionTest {
 protected:
  // Confirm on the mode-2 list with the remote value "Selection" at `selection`.
  void Confirm(int selection, bool overlay) {
    // The remote value must be in place before the menu starts, so that confirming already sees
    // it.
    UseRemoteValues(R"({"Selection": )" + std::to_string(selection) + "}");
    StartMenu();
    Open(2);
    const size_t since = Journal().Size();
    Levels(2)->OnSelectPress();

    EXPECT_TRUE(Active("Canvas/GunSelection"));
    EXPECT_FALSE(Active(Root(2)));
    // Stops the helper here when the stack is empty, because calling back() on an empty container
    // is undefined.
    ASSERT_FALSE(Manager()->menuStack.empty());
    EXPECT_EQ(Manager()->menuStack.back().Get(), Obj(Root(2)));
    EXPECT_EQ(Active("Canvas/AdLoading"), overlay);
    auto calls = AdCallsSince(since);
    EXPECT_THAT(calls, Contains("ShowInterstitial placement=3"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "HideNative placement=3"), overlay ? 1 : 0);
    // The banner is expected at once only when no overlay stands in front.
    if (!overlay) {
      EXPECT_THAT(calls, Contains(BannerCall(2)));
    }

    // Back on the top bar returns from the gun screen to the list.
    TopBar()->OnClick_Back();
    // Back works from the stack entry checked above, so this also proves that the entry leads to
    // the right list.
    EXPECT_FALSE(Active("Canvas/GunSelection"));
    EXPECT_TRUE(Active(Root(2)));
  }
};

}  // namespace

TEST_F(LevelSelectionConfirm, OpensTheGunScreenBehindTheOverlay) { Confirm(1, true); }
TEST_F(LevelSelectionConfirm, OpensTheGunScreenWithABannerWhenSelectionIsNot1) { Confirm(0, false); }

TEST_F(LevelSelection, RewardedUnlockMakesTheMarkedLevelPlayableAndCountsIt) {
  // Three completed levels leave L4 locked and marked; it is the one the video opens.
  SetProgress(1, 3);
  SettingsKeys::LevelsUnlocked.Write(Store(), 7);
  StartMenu();
  Open(1);
  ASSERT_EQ(Shown(1, "Video"), "0000100000");
  Ads().SetRewardedAvailable(true);
  const size_t since = Journal().Size();
  Levels(1)->UnlockLevelByWatchingVideo();

  EXPECT_EQ(Progress(1), 4);
  // One video raises two counts, the chapter's progress from 3 to 4 and the overall count from 7
  // to 8.
  EXPECT_EQ(DataManager::Instance->LevelsUnlocked(), 8);
  EXPECT_EQ(Usable(1), "1111100000");
  EXPECT_EQ(Triggers(1), "1111100000");
  EXPECT_EQ(Shown(1, "Lock"), "0000011111");
  // The marker moves on to L5, the new first locked level.
  EXPECT_EQ(Shown(1, "Video"), "0000010000");
  // Showing the video is followed by a load request for the same placement.
  EXPECT_THAT(AdCallsSince(since), ElementsAre("ShowRewarded placement=11", "LoadRewarded placement=11"));
  EXPECT_EQ(Progress(0), 0);
}

TEST_F(LevelSelection, RewardedUnlockKeepsTheOverallCountWithinItsGuard) {
  SetProgress(9, 2);
  // At 19 the overall count no longer grows, yet the chapter's own progress still goes from 2 to 3
  // and opens L3.
  SettingsKeys::LevelsUnlocked.Write(Store(), 19);
  StartMenu();
  Open(9);
  Ads().SetRewardedAvailable(true);
  Levels(9)->UnlockLevelByWatchingVideo();
  EXPECT_EQ(Progress(9), 3);
  EXPECT_EQ(DataManager::Instance->LevelsUnlocked(), 19);
  EXPECT_EQ(Usable(9), "1111000000");
}

TEST_F(LevelSelection, RewardedUnlockWithoutAVideoOrWithoutALockedLevelChangesNothing) {
  struct Case {
    const char* name;
    int progress;
    bool video;
    std::vector<std::string> calls;
  };
  // Without a video the press just asks for one to be loaded. With every level open it makes no ad
  // call at all, even though a video is available.
  const Case cases[] = {{"no video", 3, false, {"LoadRewarded placement=11"}}, {"every level open", 9, true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetProgress(0, c.progress);
    StartMenu();
    Open(0);
    Ads().SetRewardedAvailable(c.video);
    const std::string usable = Usable(0);
    const size_t since = Journal().Size();
    Levels(0)->UnlockLevelByWatchingVideo();
    EXPECT_EQ(Progress(0), c.progress);
    EXPECT_EQ(Usable(0), usable);
    EXPECT_EQ(AdCallsSince(since), c.calls);
  }
}

TEST_F(LevelSelection, PageChangeReversesThePicturesOnly) {
  SetProgress(0, 3);
  StartMenu();
  Open(0);
  auto sprite = [&](int i) { return Get<Image>(Root(0) + "/L" + std::to_string(i))->sprite; };
  Levels(0)->Change_Levels(true);
  // Button j shows picture 9 - j, so the first button carries level9. Usability stays with the
  // position, which is why the check after the loop still finds the first four open.
  for (int j = 0; j < 10; ++j) EXPECT_EQ(sprite(j), "level" + std::to_string(9 - j)) << j;
  EXPECT_EQ(Usable(0), "1111000000");
  Levels(0)->Change_Levels(false);
  for (int j = 0; j < 10; ++j) EXPECT_EQ(sprite(j), "level" + std::to_string(j)) << j;
}

TEST_F(LevelSelection, BackWithAnEmptyStackDoesNothing) {
  StartMenu();
  Open(0);
  ASSERT_TRUE(Manager()->menuStack.empty());
  // With nothing on the stack to return to, the list must stay open rather than leave an empty
  // screen.
  Levels(0)->On_Back_Pressed();
  EXPECT_TRUE(Active(Root(0)));
}

TEST_F(LevelSelection, DiagnosticSelectStoresTheLevelNumber) {
  StartMenu();
  // The number is stored as given, without the step from 0-based to 1-based that the labels and
  // events make.
  Levels(0)->Select_Level(4);
  EXPECT_EQ(DataManager::Instance->CurrentLevelNo(), 4);
  Levels(0)->Select_Level(6);
  EXPECT_EQ(DataManager::Instance->CurrentLevelNo(), 6);
  EXPECT_TRUE(GetLog().Contains("stored level no 4"));
}

TEST_F(LevelSelection, AChapterAndLevelChoiceReachesTheSharedState) {
  StartMenu();
  MainPanel()->OnClick_Play();
  // The overlay is closed after each step, so the next screen is open before it is used.
  CloseOverlay();
  Chapters()->SetModeSelectionIndex(8);
  CloseOverlay();
  ASSERT_TRUE(Active(Root(8)));
  Levels(8)->Select_Level_Random(0);
  Levels(8)->OnSelectPress();
  CloseOverlay();
  EXPECT_EQ(Constants::modeSelection_Index, 8);
  // The chapter must arrive in the store as well as in Constants; the level is checked in
  // Constants.
  EXPECT_EQ(SettingsKeys::ChapterSelected.Read(Store()), 8);
  EXPECT_EQ(Constants::levelSelected, 0);
  EXPECT_TRUE(Active("Canvas/GunSelection"));
  EXPECT_TRUE(Active("Canvas/TopBar"));
}
