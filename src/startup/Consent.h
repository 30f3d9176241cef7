#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace hedgerow {

struct TextDownload;

// The consent dialog: shows the privacy policy (downloaded when the device is online, else the
// built-in text) with Accept / Decline / Privacy Policy, stores the answer under "ConsentValue"
// and starts the ad service and the remote values with the matching consent flag.
class Consent : public Component {
 public:
  static constexpr int kNotAsked = 0;
  static constexpr int kDeclined = 1;
  static constexpr int kAccepted = 2;
  static constexpr const char* kHeading = "Consent Required!";
  // Larger answers are not a policy text; they are never shown.
  static constexpr size_t kMaxPolicyBytes = 64 * 1024;
  static const char* const kBuiltInPolicyText;

  // True for the first dialog of each run of the program (process-wide).
  static inline bool firstRunOnly = true;

  std::string appPackage;  // the application's identifier, taken on the first frame
  bool enableRemoteValues = false;
  std::string privacyLink;      // the policy's web page
  std::string privacyTextLink;  // the policy as plain text
  Ref<GameObject> AcceptButton;
  Ref<GameObject> DeclineButton;
  Ref<GameObject> PrivacyPolicyButton;
  std::string PolicyText = kBuiltInPolicyText;
  Ref<Text> mText;
  Ref<Text> Heading;

  void Created() override;
  void FirstFrame() override;
  void ApplicationQuit() override;
  void Destroyed() override;

  void ConsentAccepted();
  void ConsentDeclined();
  void PrivacyPolicy();
  int getConsentValue();
  void setContentValue(int status);
  void InitEveryThingAfterConsent(int ConsentValue);
  void getTextFromWeb();
  void configureConsent();

  // Whether a downloaded answer may be shown as the policy: not a web page, not binary, not
  // oversized, not empty.
  static bool IsPlainPolicyText(std::string_view text);

  static void Reflect(TypeBuilder<Consent>& b) {
    b.Field("appPackage", &Consent::appPackage)
        .Field("enableRemoteValues", &Consent::enableRemoteValues)
        .Field("privacyLink", &Consent::privacyLink)
        .Field("privacyTextLink", &Consent::privacyTextLink)
        .Field("AcceptButton", &Consent::AcceptButton)
        .Field("DeclineButton", &Consent::DeclineButton)
        .Field("PrivacyPolicyButton", &Consent::PrivacyPolicyButton)
        .Field("PolicyText", &Consent::PolicyText)
        .Field("mText", &Consent::mText)
        .Field("Heading", &Consent::Heading)
        .Op("ConsentAccepted", &Consent::ConsentAccepted)
        .Op("ConsentDeclined", &Consent::ConsentDeclined)
        .Op("PrivacyPolicy", &Consent::PrivacyPolicy)
        .Op("getTextFromWeb", &Consent::getTextFromWeb);
  }

 private:
  Routine DownloadPolicy();
  void ShowPolicy();
  void Answer(int value);
  void initializeThirdParties();

  std::uint64_t initToken_ = 0;  // the ad service's initialisation handler; 0: none
};

}  // namespace hedgerow
