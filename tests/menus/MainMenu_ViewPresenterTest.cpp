/*
 * Runs the main menu panel inside a live engine and checks what it leaves behind: active objects,
 * coin balance, stored settings and calls in the service journal. Each test puts store or remote
 * values in place before Start loads the scene, unless the value matters only for a later step,
 * and then acts on the panel or the back key. The ad-loading overlay holds ads back until it
 * closes, so many tests close it first or set Loading1 to 0. A journal index taken before an
 * action limits later checks to calls made after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/DataManager.h"

using hedgerow::AdsManager;
using hedgerow::DataManager;
using hedgerow::GameObject;
using hedgerow::Key;
using hedgerow::MainMenu_ViewPresenter;
using hedgerow::SettingsKeys;
using hedgerow::Text;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

using MainMenu = hedgerow::menutest::MenuTest;

TEST_F(MainMenu, StartAdsWaitForTheOverlayWhileLoading1Is1) {
  Start();
  ASSERT_TRUE(Active("Canvas/AdLoading"));
  const int firstView = AdsManager::Instance->FirstBannerView();
  // Holds for an empty view as well as for another placement, since VisibleBanner gives an
  // optional.
  EXPECT_NE(Ads().VisibleBanner(firstView), 1);

  CloseOverlay();
  EXPECT_EQ(Ads().VisibleBanner(firstView), 1);
  // The assertion ends the test here if there is no native ad, because the next line dereferences
  // the optional.
  ASSERT_TRUE(Ads().Native(3).has_value());
  EXPECT_EQ(Ads().Native(3)->anchor, "Canvas/MainMenu/NativeArea");
  EXPECT_FALSE(Ads().Native(9).has_value());
}

TEST_F(MainMenu, StartAdsComeAtOnceWhenLoading1IsNot1) {
  UseRemoteValues(R"({"Loading1": 0})");
  // Started by the first scene, as on every visit after the consent pop-up.
  Ads().Initialize(true);
  // Gives the ad service a frame of its own before the menu scene is loaded.
  Frames(1);
  Start();
  EXPECT_FALSE(Active("Canvas/AdLoading"));
  EXPECT_EQ(Ads().VisibleBanner(AdsManager::Instance->FirstBannerView()), 1);
  EXPECT_TRUE(Ads().Native(3).has_value());
  // Hidden first, then shown: the ones of a previous screen go away.
  auto calls = AdCallsSince(0);
  auto hide3 = std::find(calls.begin(), calls.end(), "HideNative placement=3");
  auto hide9 = std::find(calls.begin(), calls.end(), "HideNative placement=9");
  auto show3 = std::find(calls.begin(), calls.end(), NativeCall(3, "Canvas/MainMenu/NativeArea"));
  EXPECT_LT(hide3, show3);
  EXPECT_LT(hide9, show3);
  // A missing entry is calls.end(), which sorts after every real position. The two comparisons
  // therefore fail on a missing hide but would pass on a missing show, so the show is checked
  // separately.
  EXPECT_NE(show3, calls.end());
}

TEST_F(MainMenu, ASecondPanelDestroysItselfAndTheFirstKeepsTheReward) {
  Start();
  CloseOverlay();
  MainMenu_ViewPresenter* first = MainPanel();
  // Placed next to the first panel under the same Canvas, while MainMenu_ViewPresenter::instance
  // already points at the first.
  GameObject* second = engine.CreateObject("SecondMenu", Obj("Canvas"));
  second->AddComponent<MainMenu_ViewPresenter>();
  const size_t since = Journal().Size();
  Frames(2);

  EXPECT_EQ(engine.FindByPath("Canvas/SecondMenu"), nullptr);
  EXPECT_EQ(MainMenu_ViewPresenter::instance.Get(), first);
  EXPECT_FALSE(Active("Canvas/AdLoading")) << "a panel that goes away opens no overlay";
  EXPECT_THAT(AdCallsSince(since), Not(Contains("HideNative placement=9")));
  // The reward still has a listener after the second panel is gone, and the balance goes from 0 to
  // 1000.
  EXPECT_TRUE(AdsManager::GrantReward(AdsManager::MODE_FREECOINS));
  EXPECT_EQ(DataManager::Instance->Coins(), 1000);
}

TEST_F(MainMenu, ActivationHidesTheBackButtonsAndMarksTheFirstVisit) {
  Start();
  EXPECT_FALSE(Active("Canvas/MainMenu/OwnBack"));
  EXPECT_FALSE(Active("Canvas/TopBar/Back"));
  EXPECT_EQ(SettingsKeys::First_Time_Coins.Read(Store()), 1);

  CloseOverlay();
  const size_t since = Journal().Size();
  Obj("Canvas/MainMenu")->SetActive(false);
  EXPECT_TRUE(Active("Canvas/TopBar/Back"));
  // An empty optional means that no banner is left in the first view; the second view is checked
  // through its hide call below.
  EXPECT_EQ(Ads().VisibleBanner(AdsManager::Instance->FirstBannerView()), std::nullopt);
  EXPECT_TRUE(GetLog().Has("Hiding Banner in Utils."));
  EXPECT_THAT(AdCallsSince(since),
              Contains("HideBanner view=" + std::to_string(AdsManager::Instance->SecondBannerView())));

  // Later openings only refresh the controller: the top bar's back button stays.
  Obj("Canvas/MainMenu")->SetActive(true);
  EXPECT_FALSE(Active("Canvas/MainMenu/OwnBack"));
  EXPECT_TRUE(Active("Canvas/TopBar/Back"));
}

namespace {

// Shares one Play click and its checks between the tests below, which differ only in the remote
// value and in whether the overlay is expected.
class MainMenuPlay : public hedgerow::menutest::MenuTest {
 protected:
  // Play with the remote value "MainMenu" at `remote`; the start-up ads come at once.
  void Play(int remote, bool overlay) {
    // Play(2, false) builds {"Loading1": 0, "MainMenu": 2}. With Loading1 at 0 no start-up overlay
    // is open when Play is clicked.
    UseRemoteValues(R"({"Loading1": 0, "MainMenu": )" + std::to_string(remote) + "}");
    Start();
    const size_t since = Journal().Size();
    MainPanel()->OnClick_Play();

    EXPECT_TRUE(Active("Canvas/Chapters"));
    EXPECT_FALSE(Active("Canvas/MainMenu"));
    // Calling back() on an empty stack is undefined, so the helper returns here if nothing was
    // pushed.
    ASSERT_FALSE(Manager()->menuStack.empty());
    EXPECT_EQ(Manager()->menuStack.back().Get(), Obj("Canvas/MainMenu"));
    EXPECT_TRUE(Sent("Main_Menu_Play_Button_Clicked", since));
    EXPECT_EQ(Active("Canvas/AdLoading"), overlay);
    // Counted over the whole journal, so this also requires that the start-up showed no
    // interstitial of placement 1.
    EXPECT_EQ(Journal().Count("ShowInterstitial", "placement=1"), overlay ? 0u : 1u);

    // Does nothing when no overlay opened, so both cases go on to the same checks of the chapter
    // screen's ads.
    CloseOverlay();
    auto calls = AdCallsSince(since);
    EXPECT_THAT(calls, Contains("ShowInterstitial placement=1"));
    EXPECT_THAT(calls, Contains(BannerCall(2)));
    EXPECT_THAT(calls, Contains(NativeCall(3, "Canvas/MainMenu/NativeArea")));
    // Behind the overlay the main menu's own ads go first.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "HideNative placement=9"), overlay ? 1 : 0);
  }
};

}  // namespace

TEST_F(MainMenuPlay, OpensTheChapterScreenWithItsAdsBehindTheOverlay) { Play(1, true); }
TEST_F(MainMenuPlay, OpensTheChapterScreenWithItsAdsAtOnceWhenTheRemoteValueIsNot1) { Play(0, false); }
// The value 2 takes the same path as 0: the overlay depends on equality with 1, not on being
// non-zero.
TEST_F(MainMenuPlay, AnyValueOtherThan1SkipsTheOverlay) { Play(2, false); }

TEST_F(MainMenu, TheBackKeyOpensTheExitPanelWithAnInterstitial) {
  Start();
  CloseOverlay();
  Frames(1);
  // The press takes two frames: the key is down in the first and released in the second, and the
  // panel opens on the release.
  GetInput().PressKey(Key::Back);
  Frames(1);  // down
  EXPECT_FALSE(Active("Canvas/MainMenu/Exit"));
  Frames(1);  // released
  EXPECT_TRUE(Active("Canvas/MainMenu/Exit"));
  EXPECT_EQ(Journal().Count("ShowInterstitial", "placement=0"), 1u);

  // Not while another panel is up.
  Obj("Canvas/MainMenu/Exit")->SetActive(false);
  Obj("Canvas/MainMenu")->SetActive(false);
  GetInput().PressKey(Key::Back);
  // Enough frames for the press and the release; an interstitial count still at 1 shows that the
  // key was ignored.
  Frames(3);
  EXPECT_FALSE(Active("Canvas/MainMenu/Exit"));
  EXPECT_EQ(Journal().Count("ShowInterstitial", "placement=0"), 1u);
}

TEST_F(MainMenu, FreeCoinsVideoCreditsThroughTheAdManager) {
  Start();
  CloseOverlay();
  Frames(1);
  // A non-zero start value makes the reset to 0 visible after the reward. In the same way, 250
  // coins plus the reward of 1000 must give 1250, which shows that the reward is added to the
  // balance and does not replace it.
  SettingsKeys::GetIndex.Write(Store(), 3);
  Ads().SetRewardedAvailable(true);
  DataManager::Instance->SetCoins(250);

  MainPanel()->watchVideo();
  EXPECT_EQ(DataManager::Instance->Coins(), 1250);
  EXPECT_EQ(Get<Text>("Canvas/MainMenu/Coins")->text, "1250");
  EXPECT_EQ(Get<Text>("Canvas/TopBar/Coins")->text, "1250") << "the top bar follows the main menu's reward";
  EXPECT_FALSE(Active("Canvas/MainMenu/ClaimReward"));
  EXPECT_EQ(SettingsKeys::GetIndex.Read(Store()), 0);
  EXPECT_EQ(AdsManager::CURRMODE, -1);
  EXPECT_TRUE(GetLog().Has("Rewarded MODE_FREECOINS"));
  EXPECT_TRUE(Journal().Has("ShowRewarded", "placement=11"));
}

TEST_F(MainMenu, TheCoinLabelShowsTheStoredBalanceWhenThePanelOpens) {
  SettingsKeys::Coins.Write(Store(), 4200);
  Start();
  EXPECT_EQ(Get<Text>("Canvas/MainMenu/Coins")->text, "4200");
  // Reopening the panel must replace the 4200 read at the start with the current balance of 300.
  DataManager::Instance->SetCoins(300);
  Obj("Canvas/MainMenu")->SetActive(false);
  Obj("Canvas/MainMenu")->SetActive(true);
  EXPECT_EQ(Get<Text>("Canvas/MainMenu/Coins")->text, "300");
}

TEST_F(MainMenu, FreeCoinsWithoutAVideoCreditNothing) {
  Start();
  CloseOverlay();
  Frames(1);
  Ads().SetRewardedAvailable(false);
  MainPanel()->watchVideo();
  EXPECT_EQ(DataManager::Instance->Coins(), 0);
  // The scene starts with this object showing, so it is still active because no reward was paid.
  // The request for placement 11 is a load and not a show.
  EXPECT_TRUE(Active("Canvas/MainMenu/ClaimReward"));
  EXPECT_FALSE(Journal().Has("ShowRewarded", "placement=11"));
  EXPECT_TRUE(Journal().Has("LoadRewarded", "placement=11"));
  EXPECT_EQ(AdsManager::CURRMODE, -1);
}

TEST_F(MainMenu, TheFreeCoinsButtonOpensTheRewardedPanel) {
  Start();
  SettingsKeys::GetIndex.Write(Store(), 2);
  MainPanel()->Show_FreeCoinsVideo();
  EXPECT_EQ(SettingsKeys::GetIndex.Read(Store()), 0);
  EXPECT_TRUE(Active("Canvas/MainMenu/Rewarded"));
}

TEST_F(MainMenu, LinksOpenTheirAddresses) {
  Start();
  auto& app = engine.StandIns().Application();
  MainPanel()->OnClick_RateUs();
  MainPanel()->GameClicked("com.other.game");
  MainPanel()->OnClick_LinkIcons("https://example.org/page?x=1");
  // ElementsAre fixes both the order and the number of opened addresses. The first two are built
  // from an application identifier, the app's own and then the given one, while the last is passed
  // on unchanged.
  EXPECT_THAT(app.OpenedUrls(), ElementsAre("market://details?id=" + app.Identifier(),
                                            "market://details?id=com.other.game", "https://example.org/page?x=1"));

  MainPanel()->OnClick_MoreGames();
  MainPanel()->Play_Trail_Particles();
  EXPECT_TRUE(Active("Canvas/MainMenu/MoreGames"));
  EXPECT_TRUE(Active("Canvas/MainMenu/Trail"));

  // Checked before the call as well, so that the request can only come from Quit.
  EXPECT_FALSE(app.QuitRequested());
  MainPanel()->Quit();
  EXPECT_TRUE(app.QuitRequested());
}

TEST_F(MainMenu, TheRewardSlotIsEmptiedWithThePanel) {
  Start();
  ASSERT_NE(AdsManager::RewardListenerFor(AdsManager::MODE_FREECOINS), nullptr);
  engine.Destroy(Obj("Canvas/MainMenu"));
  // The checks follow a frame after Destroy, once the panel has had time to give up its reward
  // slot and the static instance.
  Frames(1);
  EXPECT_FALSE(AdsManager::GrantReward(AdsManager::MODE_FREECOINS));
  EXPECT_EQ(MainMenu_ViewPresenter::instance.Get(), nullptr);
}
