/*
 * Checks the consent dialog: when it opens, which policy text it shows and what an answer starts.
 * Tests set the stored ConsentValue, the connection and the served text before the dialog starts,
 * because it acts on them in its first frame; later steps deliver the download and the ad
 * service's result. A stored 2 means accepted, 1 declined, and 0 or no value not answered.
 * Consent::firstRunOnly is static, so it outlives a single dialog: showing one clears it and
 * quitting sets it again.
 */
#include "StartupFixture.h"
#include "core/RemoteValues.h"
#include "platform/ui/Text.h"
#include "startup/Consent.h"

namespace hedgerow::startuptest {
namespace {

const char* kPolicyPage = "https://hedgerow.example/privacy";
const char* kPolicyText = "https://hedgerow.example/privacy.txt";

// The three buttons start inactive, so a test that finds them active knows that the dialog
// switched them on. They carry no Button component; tests call the dialog's methods directly.
const char* kDialog = R"(
  {"name": "Dialog", "components": [{"type": "Consent",
     "privacyLink": "https://hedgerow.example/privacy", "privacyTextLink": "https://hedgerow.example/privacy.txt",
     "AcceptButton": "@Dialog/Accept", "DeclineButton": "@Dialog/Decline", "PrivacyPolicyButton": "@Dialog/Policy",
     "mText": "@Dialog/Body:Text", "Heading": "@Dialog/Heading:Text"}],
   "children": [
     {"name": "Accept", "active": false}, {"name": "Decline", "active": false}, {"name": "Policy", "active": false},
     {"name": "Body", "components": [{"type": "Text"}]}, {"name": "Heading", "components": [{"type": "Text"}]}]})";

class ConsentTest : public StartupTest {
 protected:
  void StartDialog() { Start(kDialog); }
  Consent* Dialog() { return Get<Consent>("Dialog"); }
  std::string Body() { return Get<Text>("Dialog/Body")->text; }
  bool ButtonsShown() { return Active("Dialog/Accept") && Active("Dialog/Decline") && Active("Dialog/Policy"); }
  // Not the opposite of ButtonsShown: with one button of three active, that one is false and this
  // one true. Use this to prove that none is visible.
  bool AnyButtonShown() { return Active("Dialog/Accept") || Active("Dialog/Decline") || Active("Dialog/Policy"); }
  bool DialogOpen() { return Active("Dialog"); }
  void Online(bool reachable = true) { Application().SetInternetReachable(reachable); }
};

TEST_F(ConsentTest, FirstLaunchOfflineShowsTheBuiltInTextAndTheButtons) {
  StartDialog();
  EXPECT_TRUE(DialogOpen());
  EXPECT_EQ(Get<Text>("Dialog/Heading")->text, "Consent Required!");
  EXPECT_EQ(Dialog()->appPackage, Application().Identifier());
  // Spelled out instead of compared with kBuiltInPolicyText, so that any edit to the constant
  // fails here. It must match character for character.
  EXPECT_EQ(Body(),
            "To make this game more fun to you we track how to play it. For example we track when you complete or "
            "Fail a specific level /tWe also want to show you some personalized Advertisements but we need yout "
            "consent for it. Please make a choice.");
  EXPECT_TRUE(ButtonsShown());
  EXPECT_FALSE(Journal().Has("DownloadText"));
  EXPECT_FALSE(Consent::firstRunOnly);
  EXPECT_FALSE(Ads().Consent().has_value()) << "nothing starts before an answer";
  EXPECT_TRUE(GetLog().Has("Consent Value is 0"));
}

// One way of answering: the method to call, the number that must be stored, and the consent flag
// and log line that must follow from it.
struct AnswerCase {
  const char* name;
  void (Consent::*press)();
  int stored;
  bool consent;
  const char* status;
};

class ConsentAnswer : public ConsentTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ConsentAnswer, StoresTheAnswerClosesTheDialogAndStartsTheServices) {
  const AnswerCase& c = GetParam();
  StartDialog();
  (Dialog()->*c.press)();
  EXPECT_EQ(Store().GetInt("ConsentValue"), c.stored);
  EXPECT_FALSE(DialogOpen());
  ASSERT_TRUE(Ads().Consent().has_value());
  EXPECT_EQ(*Ads().Consent(), c.consent);
  EXPECT_TRUE(RemoteValues::Instance().IsInitialized());
  EXPECT_TRUE(GetLog().Has(c.status));
  EXPECT_TRUE(GetLog().Has("Init with Value: " + std::to_string(c.stored)));

  // Loading the rewarded video waits for the ad service to report success, which happens on the
  // next step, and must then happen exactly once.
  EXPECT_FALSE(Journal().Has("LoadRewarded"));
  engine.Step(0.1);  // the service reports success
  EXPECT_EQ(Journal().Count("LoadRewarded", "placement=11"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Consent, ConsentAnswer,
                         ::testing::Values(AnswerCase{"Accept", &Consent::ConsentAccepted, 2, true, "Status is True"},
                                           AnswerCase{"Decline", &Consent::ConsentDeclined, 1, false,
                                                      "Status is False"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One reply from the policy address. When shown is false, the body must fall back to the built-in
// text.
struct DownloadCase {
  const char* name;
  std::string answer;  // served at the plain-text address
  bool served;         // false: the address cannot be reached
  bool shown;          // the answer becomes the policy text
};

class ConsentDownload : public ConsentTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(ConsentDownload, ShowsOnlyAPlainTextAnswerAndTheButtonsInEveryCase) {
  const DownloadCase& c = GetParam();
  Online();
  if (c.served) Application().ServeText(kPolicyText, c.answer);
  StartDialog();
  EXPECT_TRUE(Journal().Has("DownloadText", kPolicyText));
  // The request goes out as the dialog starts, but its answer needs another step. Until then no
  // button may be visible, so nobody answers before the text has settled.
  EXPECT_FALSE(AnyButtonShown()) << "the buttons wait for the answer";

  engine.Step(0.1);
  EXPECT_TRUE(ButtonsShown());
  EXPECT_EQ(Body(), c.shown ? c.answer : std::string(Consent::kBuiltInPolicyText));
  // The error line belongs to an unreachable address only. A reply refused for its content must
  // not log it.
  EXPECT_EQ(GetLog().Has("There was"), !c.served);
  EXPECT_TRUE(Application().OpenedUrls().empty()) << "a downloaded text is never opened";
  EXPECT_TRUE(DialogOpen());
}

// Covers both sides of each rule: exactly kMaxPolicyBytes is accepted and one byte more refused,
// while accented UTF-8 passes but stray or cut-off bytes do not. ElementAnywhere expects a refusal
// although its sentence holds no tag. NulByte passes the length 11 (6 + 1 + 4) explicitly, since a
// plain literal would end at the zero byte and leave the acceptable text "Policy".
INSTANTIATE_TEST_SUITE_P(
    Consent, ConsentDownload,
    ::testing::Values(DownloadCase{"PlainText", "We keep your answer on this device.\nAsk us anything.", true, true},
                      DownloadCase{"Accents", "Politique de confidentialit\xc3\xa9 \xe2\x80\x94 r\xc3\xa9sum\xc3\xa9",
                                   true, true},
                      DownloadCase{"ElementAnywhere", "Every element of the game is fun.", true, false},
                      DownloadCase{"WebPage", "<html><head><title>Policy</title></head></html>", true, false},
                      DownloadCase{"ScriptTag", "Policy <script>alert(1)</script>", true, false},
                      DownloadCase{"AtTheSizeLimit", std::string(Consent::kMaxPolicyBytes, 'a'), true, true},
                      DownloadCase{"Oversized", std::string(Consent::kMaxPolicyBytes + 1, 'a'), true, false},
                      DownloadCase{"NulByte", std::string("Policy\0text", 11), true, false},
                      DownloadCase{"ControlCharacter", "Policy \x1b[2J text", true, false},
                      DownloadCase{"NotUtf8", "Policy \xff\xfe text", true, false},
                      DownloadCase{"TruncatedUtf8", "Policy \xc3", true, false}, DownloadCase{"Empty", "", true, false},
                      DownloadCase{"Unreachable", "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, StoredAcceptanceClosesOnTheFirstFrameWithoutWaitingForTheDownload) {
  Store().SetInt("ConsentValue", 2);
  Online();
  Application().ServeText(kPolicyText, "A fine policy.");
  Start(kDialog);
  EXPECT_FALSE(DialogOpen());
  ASSERT_TRUE(Ads().Consent().has_value());
  EXPECT_TRUE(*Ads().Consent());
  EXPECT_TRUE(RemoteValues::Instance().IsInitialized());
  // Two more frames give the abandoned download time to arrive, so an empty body shows that its
  // text was really dropped.
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_FALSE(AnyButtonShown());
  EXPECT_EQ(Body(), "") << "the download was abandoned with the dialog";
  EXPECT_EQ(Journal().Count("LoadRewarded", "placement=11"), 1u);
}

// One launch: the static flag and the stored answer going in, and whether a download and an open
// dialog must come out.
struct VisitCase {
  const char* name;
  bool firstRun;  // Consent::firstRunOnly before the dialog opens
  int stored;     // -1: absent
  bool downloads;
  bool open;  // the dialog waits for an answer, with its buttons
};

class ConsentVisit : public ConsentTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(ConsentVisit, FirstFrameRules) {
  const VisitCase& c = GetParam();
  Consent::firstRunOnly = c.firstRun;
  // A negative number leaves the key out of the store altogether, which differs from storing 0.
  if (c.stored >= 0) Store().SetInt("ConsentValue", c.stored);
  Online();
  Application().ServeText(kPolicyText, "A fine policy.");
  StartDialog();
  engine.Step(0.1);
  EXPECT_EQ(Journal().Has("DownloadText"), c.downloads);
  EXPECT_EQ(DialogOpen(), c.open);
  if (c.open) {
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(Body(), c.downloads ? "A fine policy." : Consent::kBuiltInPolicyText);
  }
  EXPECT_FALSE(Consent::firstRunOnly);
}

// A first run downloads whatever is stored; a later visit does so only after a refusal. The dialog
// stays open unless the stored value is 2. So a later visit with 0 opens without a download and
// shows the built-in text.
INSTANTIATE_TEST_SUITE_P(Consent, ConsentVisit,
                         ::testing::Values(VisitCase{"FirstRunNotAsked", true, -1, true, true},
                                           VisitCase{"FirstRunDeclined", true, 1, true, true},
                                           VisitCase{"LaterDeclinedAsksAgain", false, 1, true, true},
                                           // Not answered yet: the player must still be able to answer.
                                           VisitCase{"LaterNotAsked", false, 0, false, true},
                                           VisitCase{"FirstRunAccepted", true, 2, true, false},
                                           VisitCase{"LaterAccepted", false, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, QuittingMakesTheNextDialogAFirstRunAgain) {
  StartDialog();
  ASSERT_FALSE(Consent::firstRunOnly);
  engine.ApplicationQuit();
  EXPECT_TRUE(Consent::firstRunOnly);
  EXPECT_TRUE(GetLog().Has("Consent Destroyed."));
}

TEST_F(ConsentTest, PrivacyPolicyOpensThePolicyPage) {
  StartDialog();
  Dialog()->PrivacyPolicy();
  // The page address is opened here, not the plain-text address that the download uses.
  EXPECT_EQ(Application().OpenedUrls(), std::vector<std::string>{kPolicyPage});
  EXPECT_TRUE(DialogOpen());
}

TEST_F(ConsentTest, OtherValuesStartNothingButStillListen) {
  StartDialog();
  // With 0 neither the ads nor the remote values start, but the dialog still subscribes to the ad
  // service. The later success, caused from outside, therefore loads the rewarded video once.
  Dialog()->InitEveryThingAfterConsent(0);
  EXPECT_FALSE(Ads().Consent().has_value());
  EXPECT_FALSE(RemoteValues::Instance().IsInitialized());
  EXPECT_TRUE(GetLog().Has("Init with Value: 0"));
  Ads().Initialize(true);  // started by someone else
  engine.Step(0.1);
  EXPECT_EQ(Journal().Count("LoadRewarded", "placement=11"), 1u);
}

TEST_F(ConsentTest, ADestroyedDialogNoLongerListens) {
  StartDialog();
  Dialog()->ConsentAccepted();
  engine.Step(0.1);
  // The first load proves that the dialog was listening, without which the unchanged count at the
  // end would mean nothing.
  ASSERT_EQ(Journal().Count("LoadRewarded"), 1u);
  ASSERT_TRUE(engine.LoadScene("MainMenu"));
  // Runs a frame without advancing time after the scene change, before the service is started
  // again.
  engine.Step(0);
  Ads().Initialize(false);  // restarted after the dialog's scene is gone
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(Journal().Count("LoadRewarded"), 1u);
}

}  // namespace
}  // namespace hedgerow::startuptest
