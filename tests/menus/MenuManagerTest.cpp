/*
 * Drives the menu scene through its click handlers and frame steps, then checks three things:
 * which canvas panels are active, what the back stack holds, and what the service journal
 * recorded. The screens share state that outlives one scene, such as the stored settings and
 * `Constants::nextButtonPressed`, so each test sets those before the start that reads them. Checks
 * made right after a click cover what the handler does at once. Scene changes need several more
 * frames and are checked after `Frames(10)`.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/DataManager.h"

using hedgerow::Constants;
using hedgerow::DataManager;
using hedgerow::GameObject;
using hedgerow::Ref;
using hedgerow::RemoteValues;
using hedgerow::SettingsKeys;
using ::testing::Contains;

using MenuManager = hedgerow::menutest::MenuTest;

TEST_F(MenuManager, ANormalStartShowsTheMainMenuAndHidesTheGunScreenAndTheFirstLevelList) {
  ASSERT_TRUE(engine.LoadScene(hedgerow::MenuManager::kMenuScene));
  engine.Step(kFrame);  // built; first frames come next
  // Every panel is put into the opposite of its expected state before the first frames run, so the
  // checks below pass only if the start itself shows and hides them.
  Obj("Canvas/GunSelection")->SetActive(true);
  Obj("Canvas/Levels0")->SetActive(true);
  Obj("Canvas/TopBar")->SetActive(false);
  Frames(2);

  EXPECT_TRUE(Active("Canvas/MainMenu"));
  EXPECT_TRUE(Active("Canvas/TopBar"));
  EXPECT_FALSE(Active("Canvas/GunSelection"));
  EXPECT_FALSE(Active("Canvas/Levels0"));
  EXPECT_TRUE(Manager()->menuStack.empty());
  EXPECT_TRUE(Sent("Main_Menu_Screen"));
}

TEST_F(MenuManager, NextFromAMissionOpensTheGunScreenAndBackThereReloadsTheMenu) {
  // Has to be set before `Start`, because the choice between main menu and gun screen falls while
  // the scene starts. The back click clears it again, which is why the reloaded scene comes up
  // with the main menu.
  Constants::nextButtonPressed = true;
  Start();
  EXPECT_TRUE(Active("Canvas/GunSelection"));
  EXPECT_TRUE(Active("Canvas/TopBar"));
  EXPECT_FALSE(Active("Canvas/MainMenu"));

  // The reloaded scene has the same name, so the name alone cannot prove a reload. This reference
  // turns false once the first manager is destroyed.
  Ref<hedgerow::MenuManager> first(Manager());
  TopBar()->OnClick_Back();
  EXPECT_TRUE(Active("Canvas/Loading"));
  EXPECT_FALSE(Constants::nextButtonPressed);
  // The stack was empty: the panels stay as they were until the new scene arrives.
  EXPECT_TRUE(Active("Canvas/GunSelection"));

  Frames(10);
  EXPECT_FALSE(first) << "the menu scene was not loaded again";
  ASSERT_NE(Manager(), nullptr);
  EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
  EXPECT_TRUE(Active("Canvas/MainMenu"));
  EXPECT_FALSE(Active("Canvas/GunSelection"));
}

TEST_F(MenuManager, BackFromALevelListReturnsToTheChapterScreen) {
  struct Case {
    const char* how;
    bool topBar;  // the top bar's back button, else the list's own
  };
  for (const Case& c : {Case{"top bar", true}, Case{"list's own back", false}}) {
    SCOPED_TRACE(c.how);
    Start();
    CloseOverlay();
    MainPanel()->OnClick_Play();
    CloseOverlay();
    ASSERT_TRUE(Active("Canvas/Chapters"));
    Chapters()->SetModeSelectionIndex(0);
    CloseOverlay();
    ASSERT_TRUE(Active("Canvas/Levels0"));
    ASSERT_FALSE(Active("Canvas/Chapters"));

    if (c.topBar)
      TopBar()->OnClick_Back();
    else
      Levels(0)->On_Back_Pressed();

    EXPECT_FALSE(Active("Canvas/Levels0"));
    EXPECT_TRUE(Active("Canvas/Chapters"));
    EXPECT_FALSE(Active("Canvas/MainMenu"));
    // Play pushed the main menu and the mode choice pushed the chapter screen. Going back took
    // only the latter off, so one entry is left for the next back click.
    ASSERT_EQ(Manager()->menuStack.size(), 1u);
    EXPECT_EQ(Manager()->menuStack.back().Get(), Obj("Canvas/MainMenu"));

    // One more back from the chapter screen returns to the main menu.
    TopBar()->OnClick_Back();
    EXPECT_FALSE(Active("Canvas/Chapters"));
    EXPECT_TRUE(Active("Canvas/MainMenu"));
  }
}

TEST_F(MenuManager, StartsTheServicesOnlyOnceConsentWasGiven) {
  struct Case {
    int gdrpEnable;
    bool popupShown;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.gdrpEnable);
    ResetAll();
    hedgerow::CoreRuntime::Attach(engine);
    // Written after the reset, which would wipe it, and before `Start`, which acts on it. Only 0
    // brings up the pop-up and holds the services back; 1 and 2 both count as answered.
    SettingsKeys::GDRPEnable.Write(Store(), c.gdrpEnable);
    Journal().Clear();
    Start();

    EXPECT_EQ(Active("Canvas/GDPR"), c.popupShown);
    EXPECT_EQ(Journal().Count("Initialize", "consent=true"), c.popupShown ? 0u : 1u);
    EXPECT_EQ(RemoteValues::Instance().IsInitialized(), !c.popupShown);
    EXPECT_TRUE(Sent("Main_Menu_Screen"));
  }
}

TEST_F(MenuManager, WithdrawingConsentReopensThePopUpAtItsFirstStepAndRestartsAdsWithoutConsent) {
  Start();
  Manager()->OnWithdrawButtonClicked();
  EXPECT_TRUE(Active("Canvas/Settings"));

  // Marks the journal here so that service calls made during the start cannot satisfy the check
  // for `consent=false`.
  const size_t since = Journal().Size();
  Manager()->OnSettingsYesClicked();
  EXPECT_FALSE(Active("Canvas/Settings"));
  EXPECT_TRUE(Active("Canvas/GDPR"));
  EXPECT_TRUE(Active("Canvas/GDPR/Accept"));
  EXPECT_TRUE(Active("Canvas/GDPR/Ok"));
  EXPECT_FALSE(Active("Canvas/GDPR/AfterAccept"));
  EXPECT_FALSE(Active("Canvas/GDPR/AfterOk"));
  EXPECT_THAT(AdCallsSince(since), Contains("Initialize consent=false"));
  // Kept, so the next visit does not start the services with consent again.
  EXPECT_EQ(SettingsKeys::GDRPEnable.Read(Store()), 0);
}

TEST_F(MenuManager, LevelModeStoresTheEnvironmentAndLoadsItsScene) {
  struct Case {
    int mode;
    const char* scene;
  };
  // Mode 3 loads the same scene as mode 0, yet the stored environment must still read 3 and not be
  // folded to 0.
  for (const Case& c : {Case{1, "Scene_Gameplay_SnowForest"}, Case{0, "Scene_Gameplay"}, Case{3, "Scene_Gameplay"}}) {
    SCOPED_TRACE(c.mode);
    engine.GetContent().AddScene(c.scene, R"({"objects": [{"name": "Level"}]})");
    Start();
    Manager()->OnClick_LevelMode(c.mode);
    EXPECT_EQ(DataManager::Instance->Environment_Selected(), c.mode);
    EXPECT_TRUE(Active("Canvas/Loading"));
    Frames(10);
    EXPECT_EQ(engine.ActiveSceneName(), c.scene);
  }
}

TEST_F(MenuManager, ASceneTheContentLacksLeavesTheMenuAsItWasWithALogLine) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Start();
    Manager()->OnClick_LevelMode(mode);
    Frames(10);
    EXPECT_EQ(engine.ActiveSceneName(), hedgerow::MenuManager::kMenuScene);
    EXPECT_FALSE(Active("Canvas/Loading")) << "the player would wait behind it for good";
    EXPECT_TRUE(Active("Canvas/MainMenu"));
    // The scene name directly precedes the searched phrase, so the line logged in the first round,
    // for `Scene_Gameplay`, cannot satisfy the second round's search for the snow forest scene.
    const std::string scene = mode == 1 ? "Scene_Gameplay_SnowForest" : "Scene_Gameplay";
    bool logged = false;
    for (auto& line : GetLog().Lines())
      logged |= line.level == hedgerow::LogLevel::Warning &&
                line.text.find(scene + " is not in the content") != std::string::npos;
    EXPECT_TRUE(logged);
  }
}

TEST_F(MenuManager, AdLoadingClosingActionShowsTheMenuBannerAndNativeAd) {
  Start();
  CloseOverlay();
  Frames(1);
  const size_t since = Journal().Size();
  Manager()->Ad_Loading_CallBack();
  auto calls = AdCallsSince(since);
  EXPECT_THAT(calls, Contains(BannerCall(2)));
  EXPECT_THAT(calls, Contains(NativeCall(3, "Canvas/MenuNative")));
  EXPECT_EQ(Ads().VisibleBanner(hedgerow::AdsManager::Instance->FirstBannerView()), 2);
}

TEST_F(MenuManager, WithoutAnOverlayTheClosingActionRunsAtOnce) {
  Start();
  CloseOverlay();
  Frames(1);
  // With no overlay to close, the action that normally waits for the closing has to run inside the
  // click itself. The banner is therefore expected without any frame or `CloseOverlay` in between.
  Manager()->ad_Loading = nullptr;
  const size_t since = Journal().Size();
  Chapters()->Object().SetActive(true);
  Chapters()->SetModeSelectionIndex(0);
  EXPECT_THAT(AdCallsSince(since), Contains(BannerCall(2)));
  EXPECT_FALSE(Active("Canvas/AdLoading"));
}
