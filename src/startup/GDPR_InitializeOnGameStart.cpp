#include "startup/GDPR_InitializeOnGameStart.h"

#include "core/CoreRuntime.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace hedgerow {

GDPR_InitializeOnGameStart* GDPR_InitializeOnGameStart::Instance(Engine& engine) {
  if (!instance) instance = engine.FindObjectOfType<GDPR_InitializeOnGameStart>();
  return instance.Get();
}

// RemoteValues works through the attached engine.
void GDPR_InitializeOnGameStart::Created() { CoreRuntime::Attach(GetEngine()); }

void GDPR_InitializeOnGameStart::FirstFrame() {
  if (SettingsKeys::GDRPEnable.Read(GetEngine().Store()) == 0) {
    SetActive(GDPRPopup, true);
    return;
  }
  SetActive(GDPRPopup, false);
  GetEngine().GetServices().Ads().Initialize(true);
  RemoteValues::Instance().iniliaze();
}

void GDPR_InitializeOnGameStart::OnGDRPClicked() { SetActive(GDRPSettingPopup, true); }

void GDPR_InitializeOnGameStart::OnGDRPSettingsYesClicked() {
  SetActive(GDRPSettingPopup, false);
  SetActive(GDPRPopup, true);
  SetActive(IAccetptedButton, true);
  SetActive(IAcceptedDone, false);
  SetActive(OkButton, true);
  SetActive(AfterOkButton, false);
  // Stored at once, so a withdrawal still holds if the game ends before the pop-up is answered,
  // and the pop-up does not pass itself through on the old answer.
  SettingsKeys::GDRPEnable.Write(GetEngine().Store(), 0);
  GetEngine().GetServices().Ads().Initialize(false);
}

void GDPR_InitializeOnGameStart::OnGDRPSettingsNoClicked() { SetActive(GDRPSettingPopup, false); }

}  // namespace hedgerow
