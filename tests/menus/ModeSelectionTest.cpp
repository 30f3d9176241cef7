/*
 * Checks the chapter screen: which positions progress, stored keys or a rewarded video open, how
 * the progress bars count up, and where each mode index leads. Activating the screen is what
 * applies the lock rules and sets the bars, so stored progress has to be written before `Open`,
 * and closing and reopening applies them again. Later frames only animate the bars. Button, lock
 * and video states are compared as strings with one character per position, so one comparison
 * covers the whole row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"

using hedgerow::Button;
using hedgerow::Constants;
using hedgerow::GameObject;
using hedgerow::Image;
using hedgerow::SettingsKeys;
using hedgerow::Text;
using ::testing::Contains;
using ::testing::Not;

namespace {

class ModeSelectionTest : public hedgerow::menutest::MenuTest {
 protected:
  // The menu up with its start-up ads out of the way, the chapter screen not yet opened.
  void StartMenu() {
    Start();
    CloseOverlay();
    Frames(1);
  }
  // Activates the panel directly instead of going through the main menu's Play, so nothing is
  // pushed on the back stack and no Play overlay has to be closed first.
  void Open() { Obj("Canvas/Chapters")->SetActive(true); }
  void Close() { Obj("Canvas/Chapters")->SetActive(false); }

  // One character per position: '1' when its button is usable ('-' for position 0, which has
  // none), its lock image shows, its watch-video button shows.
  std::string Usable() {
    // The leading dash keeps character index and position equal: "-0000010" means that only
    // position 6 is usable.
    std::string out = "-";
    for (int p = 1; p < 8; ++p) out += Chapters()->ButtonAt(p)->interactable ? '1' : '0';
    return out;
  }
  std::string Shown(const char* child) {
    std::string out;
    for (int p = 0; p < 8; ++p) out += Active("Canvas/Chapters/P" + std::to_string(p) + "/" + child) ? '1' : '0';
    return out;
  }
  std::string Label(int bar) { return Get<Text>("Canvas/Chapters/Bar" + std::to_string(bar) + "/Label")->text; }
  float Fill(int bar) { return Get<Image>("Canvas/Chapters/Bar" + std::to_string(bar))->FillAmount(); }
};

}  // namespace

using ModeSelection = ModeSelectionTest;

TEST_F(ModeSelection, FreshInstallOpensOnlyTheFirstChapterWithEmptyBars) {
  StartMenu();
  Open();
  EXPECT_EQ(Usable(), "-0000000");
  EXPECT_EQ(Shown("Lock"), "01111111");
  EXPECT_EQ(Shown("Video"), "11111111");
  EXPECT_EQ(SettingsKeys::TotalChaptersUnlocked.Read(Store()), 1);
  // Gives a count-up ample time to run, to show that bars without progress stay at zero after the
  // activation as well.
  Frames(120);
  for (int bar : {1, 2, 3, 6, 7, 8}) {
    EXPECT_EQ(Label(bar), "0%") << bar;
    EXPECT_FLOAT_EQ(Fill(bar), 0.0f) << bar;
  }
  EXPECT_TRUE(Sent("Chapter_Selection_Enabled"));
}

TEST_F(ModeSelection, LockRulesOpenByProgressInTheirOrder) {
  // One row is one stored state and the screen it must produce. For "mode 0 at 5", position 1
  // becomes usable, its lock and video button go ("00111111" and "10111111") and the chapter total
  // rises to 2; with 4 completed levels nothing opens. Position 0 shows no lock in any row, while
  // its video button always stays.
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> progress;  // mode, completed levels
    std::vector<int> storedChapters;            // "Chapter" + k already 1
    bool allUnlocked;
    const char* usable;
    const char* locks;
    const char* videos;
    int totalChapters;
    std::vector<int> chapterKeys;  // "Chapter" + k that read 1 afterwards
  };
  const Case cases[] = {
      {"mode 0 at 4", {{0, 4}}, {}, false, "-0000000", "01111111", "11111111", 1, {}},
      {"mode 0 at 5", {{0, 5}}, {}, false, "-1000000", "00111111", "10111111", 2, {}},
      // Position 3's watch-video button stays although its lock goes.
      {"modes 0 and 1 at 5", {{0, 5}, {1, 5}}, {}, false, "-1110000", "00001111", "10011111", 3, {}},
      {"modes 0, 1 and 2 at 5", {{0, 5}, {1, 5}, {2, 5}}, {}, false, "-1111100", "00000011", "10000011", 4, {5}},
      {"mode 1 alone at 5", {{1, 5}}, {}, false, "-0110000", "00001111", "11011111", 3, {}},
      // Mode 3 opens position 4 and counts six chapters: six lock images go, buttons stay.
      {"mode 3 at 5", {{3, 5}}, {}, false, "-0001000", "00000011", "11110111", 6, {}},
      {"mode 7 at 5", {{7, 5}}, {}, false, "-0000010", "01111101", "11111101", 1, {6}},
      {"mode 8 at 5", {{8, 5}}, {}, false, "-0000001", "01111110", "11111110", 1, {7}},
      {"chapter 5 kept open", {}, {5}, false, "-0000100", "01111011", "11111011", 1, {5}},
      {"all unlocked at start", {}, {}, true, "-1111111", "00000000", "11111111", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store().DeleteAll();
    // `DeleteAll` also removed the consent answer. Without writing it back the start would bring
    // up the consent pop-up and leave the services uninitialized.
    SettingsKeys::GDRPEnable.Write(Store(), 1);
    for (auto [mode, levels] : c.progress) SetProgress(mode, levels);
    for (int k : c.storedChapters) SettingsKeys::Chapter.Write(Store(), k, 1);
    StartMenu();
    // Set between start and opening: the component exists only once the scene is built, and the
    // rules read the flag when the screen is activated.
    Chapters()->allChapetrUnlocked_At_Start = c.allUnlocked;
    Open();

    EXPECT_EQ(Usable(), c.usable);
    EXPECT_EQ(Shown("Lock"), c.locks);
    EXPECT_EQ(Shown("Video"), c.videos);
    EXPECT_EQ(SettingsKeys::TotalChaptersUnlocked.Read(Store()), c.totalChapters);
    for (int k = 1; k < 8; ++k) {
      // Keys missing from the row are checked too, so a rule that stores one chapter key too many
      // fails here.
      bool expected = std::find(c.chapterKeys.begin(), c.chapterKeys.end(), k) != c.chapterKeys.end();
      EXPECT_EQ(SettingsKeys::Chapter.Read(Store(), k) == 1, expected) << "Chapter" << k;
    }
  }
}

TEST_F(ModeSelection, RulesOnlyEverOpen) {
  SetProgress(0, 5);
  StartMenu();
  Open();
  ASSERT_EQ(Usable(), "-1000000");
  Close();
  // Progress drops back to nothing while the same screen lives on. Reopening runs the rules again,
  // and they must not lock what they opened before.
  SetProgress(0, 0);
  Open();
  EXPECT_EQ(Usable(), "-1000000");
  EXPECT_EQ(Shown("Lock"), "00111111");
}

TEST_F(ModeSelection, BarsShowTheShareOfTwentyOneLevels) {
  struct Case {
    int levels;
    const char* label;
    float fill;
  };
  // The share is one level less than the count, over 21, with the percentage cut off and not
  // rounded: 11 levels give 10/21, or 47.6, shown as "47%". Counts 0 and 1 both give zero. From 21
  // on the bar is full, although 20/21 would come to only 95%.
  const Case cases[] = {{0, "0%", 0.0f},    {1, "0%", 0.0f},    {11, "47%", 10.0f / 21}, {20, "90%", 19.0f / 21},
                        {21, "100%", 1.0f}, {22, "100%", 1.0f}, {40, "100%", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    // All six modes get the same count, so one expected label and fill serve all six bars.
    for (int mode : {0, 1, 2, 7, 8, 9}) SetProgress(mode, c.levels);
    StartMenu();
    Open();
    // The activation sets the final values ...
    for (int bar : {1, 2, 3, 6, 7, 8}) {
      EXPECT_EQ(Label(bar), c.label) << bar;
      EXPECT_FLOAT_EQ(Fill(bar), c.fill) << bar;
    }
    // ... and the count-up, from zero on a new screen, ends on them.
    Frames(120);
    for (int bar : {1, 2, 3, 6, 7, 8}) {
      EXPECT_EQ(Label(bar), c.label) << bar;
      EXPECT_FLOAT_EQ(Fill(bar), c.fill) << bar;
    }
  }
}

TEST_F(ModeSelection, BarsCountUpFromTheLastShownValue) {
  SetProgress(0, 20);
  StartMenu();
  Open();
  // Activation puts the final value on the label at once; the count-up takes over with the first
  // frame and starts below it.
  EXPECT_EQ(Label(1), "90%");
  Frames(1, 0.25);  // the screen's first frame already animates
  // The label moves one percent per frame however long the frame is, while the fill follows time:
  // 0.25 seconds add 0.25. That is why the two disagree until both reach their ends.
  EXPECT_EQ(Label(1), "1%");
  EXPECT_FLOAT_EQ(Fill(1), 0.25f);
  Frames(1, 0.25);
  EXPECT_EQ(Label(1), "2%");
  EXPECT_FLOAT_EQ(Fill(1), 0.5f);
  // The label has 88 steps left from 2 to 90, so 100 frames are enough and the surplus must not
  // carry it further.
  Frames(100);
  EXPECT_EQ(Label(1), "90%");
  EXPECT_FLOAT_EQ(Fill(1), 19.0f / 21);

  // Reopened without new progress: the final values stay, no count-up.
  Close();
  Open();
  Frames(3);
  EXPECT_EQ(Label(1), "90%");

  // Progress grew: the label counts on from 90, not from zero.
  Close();
  SetProgress(0, 22);
  Open();
  EXPECT_EQ(Label(1), "100%");
  Frames(1);
  EXPECT_EQ(Label(1), "91%");
  EXPECT_GT(Fill(1), 19.0f / 21);
  // Nine steps remain from 91 to 100; the other frames check that both values stop at the top.
  Frames(20);
  EXPECT_EQ(Label(1), "100%");
  EXPECT_FLOAT_EQ(Fill(1), 1.0f);
}

TEST_F(ModeSelection, ChoosingAModeRecordsItAndOpensItsListOrItsScene) {
  struct Case {
    int index;
    const char* list;   // panel opened, "" for none
    const char* event;  // "" for none
    bool freeMode;
  };
  const Case cases[] = {
      {0, "Canvas/Levels0", "Chapter_1_Button_Clicked", false},
      {1, "Canvas/Levels1", "Chapter_2_Button_Clicked", false},
      {2, "Canvas/Levels2", "Chapter_3_Button_Clicked", false},
      {3, "", "Chapter_4_Button_Clicked", false},
      {4, "", "Chapter_5_Button_Clicked", false},
      {5, "", "Chapter_Free_Zombie_Mode_Clicked", true},
      {6, "", "Chapter_Free_Civillian_Mode_Clicked", true},
      {7, "Canvas/Levels7", "Chapter_4_Button_Clicked", false},
      {8, "Canvas/Levels8", "Chapter_7_Button_Clicked", false},
      {9, "Canvas/Levels9", "Chapter_8_Button_Clicked", false},
      {-1, "", "", false},
      {12, "", "", false},
  };
  // The free modes load this scene, and a load of a scene the content lacks would leave the menu
  // in place.
  engine.GetContent().AddScene("Chapter2", R"({"objects": [{"name": "Level"}]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    StartMenu();
    Open();
    Frames(1);
    // Taken after the opening, so the event sent by the chapter screen itself does not count as
    // one caused by the choice.
    const size_t since = Journal().Size();
    Chapters()->SetModeSelectionIndex(c.index);

    // Holds for -1 and 12 as well: an index without a list or scene is still recorded, closes the
    // chapter screen and pushes it on the stack. It just opens nothing and sends no event.
    EXPECT_EQ(Constants::modeSelection_Index, c.index);
    EXPECT_EQ(SettingsKeys::ChapterSelected.Read(Store()), c.index);
    EXPECT_FALSE(Active("Canvas/Chapters"));
    ASSERT_FALSE(Manager()->menuStack.empty());
    EXPECT_EQ(Manager()->menuStack.back().Get(), Obj("Canvas/Chapters"));
    for (auto& list : hedgerow::menutest::kLevelLists)
      EXPECT_EQ(Active(list.panel), std::string(list.panel) == c.list) << list.panel;

    auto events = EventsSince(since);
    if (*c.event) {
      EXPECT_THAT(events, Contains(c.event));
    } else {
      EXPECT_TRUE(events.empty());
    }
    // Indices 3 and 4 belong here too: they open no list but send a chapter event and show the
    // overlay. The free modes skip the overlay and go straight to the loading screen.
    const bool chapterPath = *c.event && !c.freeMode;
    // Chapters show the ad-loading overlay (the remote value "Selection" is 1 by default).
    EXPECT_EQ(Active("Canvas/AdLoading"), chapterPath);
    EXPECT_EQ(Active("Canvas/Loading"), c.freeMode);
    EXPECT_EQ(Sent("Loading_Enabled_Before_Chapter2", since), c.freeMode);
    if (c.freeMode) {
      auto calls = AdCallsSince(since);
      EXPECT_THAT(calls, Contains(NativeCall(3, "Canvas/MenuNative")));
      EXPECT_THAT(calls, Contains(BigBannerCall(4)));
      EXPECT_THAT(calls, Contains("ShowInterstitial placement=2"));
      Frames(10);
      EXPECT_EQ(engine.ActiveSceneName(), "Chapter2");
    }
  }
}

TEST_F(ModeSelection, TheOverlaysClosingActionShowsTheMenuAds) {
  StartMenu();
  Open();
  Frames(1);
  const size_t since = Journal().Size();
  Chapters()->SetModeSelectionIndex(1);
  // The menu's native ad is taken down while the overlay is up, so finding it again after
  // `CloseOverlay` proves that the closing action put it back.
  EXPECT_THAT(AdCallsSince(since), Contains("HideNative placement=3"));
  ASSERT_TRUE(Active("Canvas/AdLoading"));
  CloseOverlay();
  EXPECT_EQ(Ads().VisibleBanner(hedgerow::AdsManager::Instance->FirstBannerView()), 2);
  ASSERT_TRUE(Ads().Native(3).has_value());
  EXPECT_EQ(Ads().Native(3)->anchor, "Canvas/MenuNative");
}

TEST_F(ModeSelection, SelectionOtherThanOneOpensTheListWithoutTheOverlay) {
  // Replaced before the menu starts, because the start is what initializes the remote values.
  UseRemoteValues(R"({"Selection": 0})");
  StartMenu();
  Open();
  Frames(1);
  const size_t since = Journal().Size();
  Chapters()->SetModeSelectionIndex(1);
  EXPECT_TRUE(Active("Canvas/Levels1"));
  EXPECT_FALSE(Active("Canvas/AdLoading"));
  EXPECT_THAT(AdCallsSince(since), Not(Contains("HideNative placement=3")));
  EXPECT_TRUE(Sent("Chapter_2_Button_Clicked", since));
}

TEST_F(ModeSelection, RewardedUnlockOpensThePositionBeforeTheVideoPlays) {
  StartMenu();
  Open();
  Frames(1);
  Ads().SetRewardedAvailable(true);
  Chapters()->OpenWatchVideoDialogue(6);

  // No frame runs between the click and these checks: key, button and lock must all change within
  // the call, without waiting for the video to finish.
  EXPECT_EQ(SettingsKeys::Chapter.Read(Store(), 6), 1);
  EXPECT_EQ(Usable(), "-0000010");
  EXPECT_EQ(Shown("Lock"), "01111101");
  EXPECT_EQ(Shown("Video"), "11111101");
  EXPECT_FALSE(Active("Canvas/Chapters/VideoPopup"));
  EXPECT_TRUE(Journal().Has("ShowRewarded", "placement=11"));

  // It holds on the next opening too.
  Close();
  Open();
  EXPECT_EQ(Usable(), "-0000010");
}

TEST_F(ModeSelection, RewardedUnlockWithoutAVideoOnlyAsksForOne) {
  StartMenu();
  Open();
  Frames(1);
  Ads().SetRewardedAvailable(false);
  const size_t since = Journal().Size();
  Chapters()->OpenWatchVideoDialogue(6);
  EXPECT_EQ(SettingsKeys::Chapter.Read(Store(), 6), 0);
  EXPECT_EQ(Usable(), "-0000000");
  EXPECT_TRUE(Active("Canvas/Chapters/VideoPopup"));
  // `ElementsAre` demands that this be the only ad call, so a show request next to the load
  // request would fail.
  EXPECT_THAT(AdCallsSince(since), testing::ElementsAre("LoadRewarded placement=11"));
}

TEST_F(ModeSelection, AWatchVideoButtonOutsideThePositionsReadsNothingPastTheLists) {
  StartMenu();
  Open();
  Frames(1);
  // A video is available, so the unlock path is open and only the index, outside 0 to 7, can keep
  // the screen unchanged.
  Ads().SetRewardedAvailable(true);
  Chapters()->OpenWatchVideoDialogue(12);
  Chapters()->OpenWatchVideoDialogue(-1);
  EXPECT_EQ(Usable(), "-0000000");
  EXPECT_EQ(Shown("Lock"), "01111111");
}

TEST_F(ModeSelection, BackReopensTheMainMenuWithoutPoppingTheStack) {
  StartMenu();
  MainPanel()->OnClick_Play();
  CloseOverlay();
  ASSERT_EQ(Manager()->menuStack.size(), 1u);
  Chapters()->On_Back_Pressed();
  EXPECT_FALSE(Active("Canvas/Chapters"));
  EXPECT_TRUE(Active("Canvas/MainMenu"));
  // The main menu pushed by Play stays on the stack, because this back button opens the menu
  // itself. The top bar's back button, in contrast, takes its entry off.
  EXPECT_EQ(Manager()->menuStack.size(), 1u);
}
