/*
 * Checks how the consent answer stored under GDRPEnable decides between showing the pop-up and
 * starting the ad service and RemoteValues. With 1 stored both start without a question; with 0 or
 * nothing stored the pop-up waits for IAcceptedButtonClicked and then AfterOkButtonClicked. In the
 * first scene acceptance also leads through the loading picture to the main menu, while in the
 * menus it just closes the pop-up. Withdrawing stores 0, restarts the ad service with consent
 * false and asks again. Tests that need an earlier answer store it before Start, because the
 * scene's first frames already act on it.
 */
#include "StartupFixture.h"
#include "core/RemoteValues.h"
#include "startup/GDPR_InitializeOnGameStart.h"
#include "startup/GDRPPopupCallbacks.h"

namespace hedgerow::startuptest {
namespace {

// The first scene: the pop-up and, beside it, the loading picture that leads to the main menu.
const char* kFirstScene = R"(
  {"name": "Popup", "components": [{"type": "GDRPPopupCallbacks", "splash_Script": "@Loader:Splash_Script",
     "IAccetptedButton": "@Popup/Accept", "IAcceptedDoneButton": "@Popup/Accepted", "OkButton": "@Popup/Ok",
     "AfterOkButton": "@Popup/AfterOk", "URL_PrivacyPolicy": "https://hedgerow.example/privacy"}],
   "children": [{"name": "Accept"}, {"name": "Accepted", "active": false}, {"name": "Ok"},
                {"name": "AfterOk", "active": false}]},
  {"name": "Loader", "components": [{"type": "Splash_Script", "loading": "@Loading"}]},
  {"name": "Loading", "active": false})";

// The menus: the settings entry with its withdrawal question, and the same pop-up without a loader.
const char* kMenuScene = R"(
  {"name": "Settings", "components": [{"type": "GDPR_InitializeOnGameStart", "GDRPSettingPopup": "@Settings/Withdraw",
     "GDPRPopup": "@GDPR", "IAccetptedButton": "@GDPR/Accept", "IAcceptedDone": "@GDPR/Accepted",
     "OkButton": "@GDPR/Ok", "AfterOkButton": "@GDPR/AfterOk"}],
   "children": [{"name": "Withdraw", "active": false}]},
  {"name": "GDPR", "active": false, "components": [{"type": "GDRPPopupCallbacks",
     "IAccetptedButton": "@GDPR/Accept", "IAcceptedDoneButton": "@GDPR/Accepted", "OkButton": "@GDPR/Ok",
     "AfterOkButton": "@GDPR/AfterOk"}],
   "children": [{"name": "Accept"}, {"name": "Accepted", "active": false}, {"name": "Ok"},
                {"name": "AfterOk", "active": false}]})";

class GDPRTest : public StartupTest {
 protected:
  // Empty as long as the ad service has been given no answer, which differs from false, the state
  // after a withdrawal.
  std::optional<bool> AdConsent() { return Ads().Consent(); }
  // Which of the pop-up's four buttons are shown, in the order Accept, Accepted, Ok, AfterOk.
  std::vector<bool> Steps(const std::string& popup) {
    return {Active(popup + "/Accept"), Active(popup + "/Accepted"), Active(popup + "/Ok"), Active(popup + "/AfterOk")};
  }
  // In the order of Steps: Accept and Ok show while the question is open, Accepted and AfterOk
  // take their places once it is accepted.
  const std::vector<bool> kFirstStep{true, false, true, false};
  const std::vector<bool> kAcceptedStep{false, true, false, true};
};

TEST_F(GDPRTest, FirstLaunchWaitsForAcceptanceThenLoadsTheMainMenu) {
  Start(kFirstScene);
  EXPECT_TRUE(Store().HasKey("GDRPEnable"));
  // The default of -1 would come back for a missing key, so 0 proves that a value was written.
  EXPECT_EQ(Store().GetInt("GDRPEnable", -1), 0);
  EXPECT_TRUE(Active("Popup"));
  EXPECT_EQ(Steps("Popup"), kFirstStep);
  // Longer than the four seconds the loading takes, so a pop-up that let the start go on by itself
  // would have reached MainMenu.
  Run(5.0);
  EXPECT_FALSE(AdConsent().has_value());
  EXPECT_EQ(Scene(), "Test");

  auto* popup = Get<GDRPPopupCallbacks>("Popup");
  popup->IAcceptedButtonClicked();
  EXPECT_EQ(Steps("Popup"), kAcceptedStep);
  popup->AfterOkButtonClicked();
  EXPECT_FALSE(Active("Popup"));
  EXPECT_EQ(Store().GetInt("GDRPEnable"), 1);
  EXPECT_EQ(AdConsent(), std::optional<bool>(true));
  EXPECT_TRUE(RemoteValues::Instance().IsInitialized());
  EXPECT_TRUE(Active("Loading"));
  Run(3.9);
  EXPECT_EQ(Scene(), "Test");
  // 3.9 + 0.2 = 4.1 s, on both sides of the four-second loading.
  Run(0.2);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(GDPRTest, AnEarlierAcceptanceContinuesByItselfToTheLoadingAndTheMainMenu) {
  Store().SetInt("GDRPEnable", 1);
  engine.SetTimeScale(0);  // the loading counts real time
  Start(kFirstScene);
  // The scene text has Popup active, so it must have closed itself within the two frames that
  // Start runs.
  EXPECT_FALSE(Active("Popup"));
  EXPECT_TRUE(Active("Loading"));
  EXPECT_EQ(AdConsent(), std::optional<bool>(true));
  EXPECT_TRUE(RemoteValues::Instance().IsInitialized());
  Run(3.9);
  EXPECT_EQ(Scene(), "Test");
  Run(0.2);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(GDPRTest, PrivacyButtonOpensThePolicyPage) {
  Start(kFirstScene);
  Get<GDRPPopupCallbacks>("Popup")->OnPrivacyButtonClicked();
  EXPECT_EQ(Application().OpenedUrls(), std::vector<std::string>{"https://hedgerow.example/privacy"});
}

TEST_F(GDPRTest, MenuShowsThePopupWhileConsentIsMissing) {
  Start(kMenuScene);
  EXPECT_TRUE(Active("GDPR"));
  EXPECT_FALSE(AdConsent().has_value());
  EXPECT_FALSE(RemoteValues::Instance().IsInitialized());
}

TEST_F(GDPRTest, MenuStartsTheServicesOnLaterVisits) {
  Store().SetInt("GDRPEnable", 1);
  Start(kMenuScene);
  EXPECT_FALSE(Active("GDPR"));
  EXPECT_EQ(AdConsent(), std::optional<bool>(true));
  EXPECT_TRUE(RemoteValues::Instance().IsInitialized());
}

TEST_F(GDPRTest, WithdrawingRestartsTheAdServiceWithoutConsentAndAsksAgain) {
  Store().SetInt("GDRPEnable", 1);
  Start(kMenuScene);
  auto* settings = GDPR_InitializeOnGameStart::Instance(engine);
  ASSERT_NE(settings, nullptr);

  settings->OnGDRPClicked();
  EXPECT_TRUE(Active("Settings/Withdraw"));
  settings->OnGDRPSettingsNoClicked();
  EXPECT_FALSE(Active("Settings/Withdraw"));
  // The service was started with consent when the scene began, and answering No must neither
  // restart it nor clear the value.
  EXPECT_EQ(AdConsent(), std::optional<bool>(true)) << "cancelling changes nothing";

  settings->OnGDRPClicked();
  settings->OnGDRPSettingsYesClicked();
  EXPECT_FALSE(Active("Settings/Withdraw"));
  EXPECT_TRUE(Active("GDPR"));
  EXPECT_EQ(Steps("GDPR"), kFirstStep);
  EXPECT_EQ(AdConsent(), std::optional<bool>(false));
  EXPECT_EQ(Store().GetInt("GDRPEnable", -1), 0);
  // Gives a pop-up that still went by the old acceptance time to close itself and start the
  // service with consent again.
  Run(1.0);
  EXPECT_TRUE(Active("GDPR")) << "the pop-up waits for a new answer";
  EXPECT_EQ(AdConsent(), std::optional<bool>(false));

  auto* popup = Get<GDRPPopupCallbacks>("GDPR");
  popup->IAcceptedButtonClicked();
  popup->AfterOkButtonClicked();
  EXPECT_FALSE(Active("GDPR"));
  EXPECT_EQ(AdConsent(), std::optional<bool>(true));
  EXPECT_EQ(Store().GetInt("GDRPEnable"), 1);
  // This pop-up has no splash_Script, so even a second past the loading time the scene must stay
  // the same.
  Run(5.0);
  EXPECT_EQ(Scene(), "Test") << "no loader in the menus";
}

TEST_F(GDPRTest, AWithdrawalHoldsAtTheNextLaunch) {
  Store().SetInt("GDRPEnable", 1);
  Start(kMenuScene);
  GDPR_InitializeOnGameStart::Instance(engine)->OnGDRPSettingsYesClicked();
  // The game ends before the pop-up is answered; the next run starts at the first scene.
  engine.ApplicationQuit();
  // Stands for a new process: the class-wide start-up values are cleared, while the engine with
  // its store and journal lives on. That is how the 0 written by the withdrawal reaches the next
  // launch.
  ResetStartupStatics();
  Start(kFirstScene);
  EXPECT_TRUE(Active("Popup"));
  EXPECT_FALSE(Active("Loading"));
  // The journal spans both runs. A second entry would mean that the new launch had started the
  // service without asking.
  EXPECT_EQ(Journal().Count("Initialize", "consent=true"), 1u) << "only the menu's start before the withdrawal";
}

TEST_F(GDPRTest, InstanceIsFoundInTheRunningScene) {
  EXPECT_EQ(GDPR_InitializeOnGameStart::Instance(engine), nullptr);
  Start(kMenuScene);
  auto* found = GDPR_InitializeOnGameStart::Instance(engine);
  EXPECT_EQ(found, Get<GDPR_InitializeOnGameStart>("Settings"));
  ASSERT_TRUE(engine.LoadScene("MainMenu"));
  // LoadScene takes effect during a step; a step of zero seconds swaps the scenes without letting
  // time pass.
  engine.Step(0);
  EXPECT_EQ(GDPR_InitializeOnGameStart::Instance(engine), nullptr);
}

}  // namespace
}  // namespace hedgerow::startuptest
