#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "startup/Splash_Script.h"

namespace hedgerow {

// The first scene's GDPR pop-up: an acceptance step, then OK stores the answer under
// "GDRPEnable", starts the services with consent and goes on to the main menu.
// Once accepted, later runs pass through it by themselves.
class GDRPPopupCallbacks : public Component {
 public:
  Ref<Splash_Script> splash_Script;
  Ref<GameObject> IAccetptedButton;
  Ref<GameObject> IAcceptedDoneButton;
  Ref<GameObject> OkButton;
  Ref<GameObject> AfterOkButton;
  std::string URL_PrivacyPolicy;

  void Created() override;
  void FirstFrame() override;

  void IAcceptedButtonClicked();
  void AfterOkButtonClicked();
  void OnPrivacyButtonClicked();

  static void Reflect(TypeBuilder<GDRPPopupCallbacks>& b) {
    b.Field("splash_Script", &GDRPPopupCallbacks::splash_Script)
        .Field("IAccetptedButton", &GDRPPopupCallbacks::IAccetptedButton)
        .Field("IAcceptedDoneButton", &GDRPPopupCallbacks::IAcceptedDoneButton)
        .Field("OkButton", &GDRPPopupCallbacks::OkButton)
        .Field("AfterOkButton", &GDRPPopupCallbacks::AfterOkButton)
        .Field("URL_PrivacyPolicy", &GDRPPopupCallbacks::URL_PrivacyPolicy)
        .Op("IAcceptedButtonClicked", &GDRPPopupCallbacks::IAcceptedButtonClicked)
        .Op("AfterOkButtonClicked", &GDRPPopupCallbacks::AfterOkButtonClicked)
        .Op("OnPrivacyButtonClicked", &GDRPPopupCallbacks::OnPrivacyButtonClicked);
  }
};

}  // namespace hedgerow
