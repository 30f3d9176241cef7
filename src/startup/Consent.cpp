/*
 * Decides on the first frame whether the player must be asked for consent, and starts the ad
 * service and the remote values once an answer is known. An accepted answer from the store goes
 * straight to InitEveryThingAfterConsent, while one from the buttons passes through Answer, which
 * stores it first. The policy text is either downloaded by a coroutine and checked by
 * IsPlainPolicyText, or left as it stands, and ShowPolicy then displays it with the buttons.
 */
#include "startup/Consent.h"

#include <array>

#include "core/AdsManager.h"
#include "core/CoreRuntime.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

const char* const Consent::kBuiltInPolicyText =
    "To make this game more fun to you we track how to play it. For example we track when you complete or Fail a "
    "specific level /tWe also want to show you some personalized Advertisements but we need yout consent for it. "
    "Please make a choice.";

namespace {

// Words that mark an answer as a web page rather than the plain policy.
constexpr std::array<std::string_view, 4> kPageMarkers{"head", "div", "element", "script"};

// Printable text: well-formed UTF-8 without control characters other than line breaks and tabs.
bool IsText(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7f) return false;
      ++i;
      continue;
    }
    int extra = 0;
    uint32_t cp = 0;
    // The lead byte's high bits tell how many continuation bytes follow, and its low bits start
    // the code point. A continuation byte in lead position, such as 0x80, fits no pattern and
    // fails.
    if ((c & 0xe0) == 0xc0) {
      extra = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a three-byte sequence at index 5 needs a
    // size of at least 8; a text cut off inside a character fails here.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, values past the end of Unicode and surrogates. The bytes C0 AF, for
    // example, decode to 0x2f, which is below the two-byte minimum of 0x80.
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

bool Consent::IsPlainPolicyText(std::string_view text) {
  if (text.size() > kMaxPolicyBytes || IsBlank(text) || !IsText(text)) return false;
  // A marker counts in exact case and anywhere in the text, even inside a longer word.
  for (auto marker : kPageMarkers)
    if (text.find(marker) != std::string_view::npos) return false;
  return true;
}

// RemoteValues works through the attached engine.
void Consent::Created() { CoreRuntime::Attach(GetEngine()); }

void Consent::FirstFrame() {
  if (Heading) Heading->text = kHeading;
  configureConsent();
  int stored = getConsentValue();
  // A stored refusal is put to the player again whenever a dialog starts, not just in the first
  // one of a run.
  if (firstRunOnly || stored == kDeclined) {
    firstRunOnly = false;
    if (GetEngine().GetServices().Application().InternetReachable())
      getTextFromWeb();
    else
      ShowPolicy();
  } else if (stored != kAccepted) {
    // Not answered yet, and the policy was fetched earlier in this run: the player must still
    // be able to answer.
    ShowPolicy();
  }
  if (stored == kAccepted) {
    Object().SetActive(false);
    InitEveryThingAfterConsent(kAccepted);
  }
}

// The flag is static and outlives the component, so it is set back for a further start within the
// same process.
void Consent::ApplicationQuit() {
  firstRunOnly = true;
  GetEngine().GetLog().Info("Consent Destroyed.");
}

// The handler captures this, so it must be gone from the service before the component is.
void Consent::Destroyed() {
  GetEngine().GetServices().Ads().InitializationSucceeded.Unsubscribe(initToken_);
  initToken_ = 0;
}

void Consent::configureConsent() { appPackage = GetEngine().GetServices().Application().Identifier(); }

void Consent::getTextFromWeb() { StartRoutine(DownloadPolicy()); }

// Success, failure and a refused text all end in ShowPolicy; the last two leave PolicyText as it
// was, so the player can still answer.
Routine Consent::DownloadPolicy() {
  std::shared_ptr<const TextDownload> download = GetEngine().GetServices().Application().DownloadText(privacyTextLink);
  // Named: this compiler releases a lambda's captures twice when the lambda is a temporary inside
  // a co_await.
  auto answered = [download] { return download->done; };
  co_await WaitUntil(answered);
  if (!download->success) {
    GetEngine().GetLog().Info("There was");
  } else if (IsPlainPolicyText(download->text)) {
    PolicyText = download->text;
  } else {
    GetEngine().GetLog().Info("Consent: the policy answer is not plain text; showing the built-in text");
  }
  ShowPolicy();
}

void Consent::ShowPolicy() {
  if (mText) mText->text = PolicyText;
  for (const Ref<GameObject>* button : {&AcceptButton, &DeclineButton, &PrivacyPolicyButton})
    if (*button) (*button)->SetActive(true);
}

void Consent::ConsentAccepted() { Answer(kAccepted); }

void Consent::ConsentDeclined() { Answer(kDeclined); }

// The answer is stored before the services start. Deactivating the object leaves the handler
// subscribed, as only Destroyed removes it.
void Consent::Answer(int value) {
  setContentValue(value);
  Object().SetActive(false);
  InitEveryThingAfterConsent(value);
}

void Consent::PrivacyPolicy() {
  if (!privacyLink.empty()) GetEngine().GetServices().Application().OpenUrl(privacyLink);
}

int Consent::getConsentValue() {
  int value = SettingsKeys::ConsentValue.Read(GetEngine().Store());
  GetEngine().GetLog().Info("Consent Value is " + std::to_string(value));
  return value;
}

void Consent::setContentValue(int status) { SettingsKeys::ConsentValue.Write(GetEngine().Store(), status); }

// A value other than the two answers starts neither service but still subscribes the handler.
void Consent::InitEveryThingAfterConsent(int ConsentValue) {
  Log& log = GetEngine().GetLog();
  AdService& ads = GetEngine().GetServices().Ads();
  log.Info("InitEveryThingAfterConsent");
  if (ConsentValue == kAccepted) {
    ads.Initialize(true);
    RemoteValues::Instance().iniliaze();
    log.Info("Status is True");
  } else if (ConsentValue == kDeclined) {
    ads.Initialize(false);
    RemoteValues::Instance().iniliaze();
    log.Info("Status is False");
  }
  // One handler per dialog, however often it is asked.
  if (initToken_ == 0) initToken_ = ads.InitializationSucceeded.Subscribe([this] { initializeThirdParties(); });
  log.Info("Init with Value: " + std::to_string(ConsentValue));
}

void Consent::initializeThirdParties() { GetEngine().GetServices().Ads().LoadRewarded(AdsManager::kRewardedPlacement); }

}  // namespace hedgerow
