#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class Engine;

// The menus' side of the GDPR pop-up: starts the services on later visits, shows the pop-up
// while consent is missing, and lets the player withdraw consent from the settings.
class GDPR_InitializeOnGameStart : public Component {
 public:
  // Process-wide; reads empty once its scene is gone.
  static inline Ref<GDPR_InitializeOnGameStart> instance;
  // The live component, looked up in the running scene on first use.
  static GDPR_InitializeOnGameStart* Instance(Engine& engine);

  Ref<GameObject> GDRPSettingPopup;
  Ref<GameObject> GDPRPopup;
  Ref<GameObject> IAccetptedButton;
  Ref<GameObject> IAcceptedDone;
  Ref<GameObject> OkButton;
  Ref<GameObject> AfterOkButton;

  void Created() override;
  void FirstFrame() override;

  void OnGDRPClicked();
  void OnGDRPSettingsYesClicked();
  void OnGDRPSettingsNoClicked();

  static void Reflect(TypeBuilder<GDPR_InitializeOnGameStart>& b) {
    b.Field("GDRPSettingPopup", &GDPR_InitializeOnGameStart::GDRPSettingPopup)
        .Field("GDPRPopup", &GDPR_InitializeOnGameStart::GDPRPopup)
        .Field("IAccetptedButton", &GDPR_InitializeOnGameStart::IAccetptedButton)
        .Field("IAcceptedDone", &GDPR_InitializeOnGameStart::IAcceptedDone)
        .Field("OkButton", &GDPR_InitializeOnGameStart::OkButton)
        .Field("AfterOkButton", &GDPR_InitializeOnGameStart::AfterOkButton)
        .Op("OnGDRPClicked", &GDPR_InitializeOnGameStart::OnGDRPClicked)
        .Op("OnGDRPSettingsYesClicked", &GDPR_InitializeOnGameStart::OnGDRPSettingsYesClicked)
        .Op("OnGDRPSettingsNoClicked", &GDPR_InitializeOnGameStart::OnGDRPSettingsNoClicked);
  }
};

}  // namespace hedgerow
