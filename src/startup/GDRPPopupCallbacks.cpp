/*
 * Walks the player through two button steps, and stores consent and starts the services only at
 * the second.
 */
#include "startup/GDRPPopupCallbacks.h"

#include "core/CoreRuntime.h"
#include "core/RemoteValues.h"
#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace hedgerow {

// RemoteValues works through the attached engine.
void GDRPPopupCallbacks::Created() { CoreRuntime::Attach(GetEngine()); }

void GDRPPopupCallbacks::FirstFrame() {
  SettingsStore& store = GetEngine().Store();
  // Gives the key an explicit "not accepted" value on the first visit.
  if (!SettingsKeys::GDRPEnable.Has(store)) SettingsKeys::GDRPEnable.Write(store, 0);
  // A stored acceptance replays the final click, so the pop-up closes and the next scene loads
  // without input.
  if (SettingsKeys::GDRPEnable.Read(store) == 1) AfterOkButtonClicked();
}

// Only swaps the buttons of the first step for those of the second; nothing is stored yet.
void GDRPPopupCallbacks::IAcceptedButtonClicked() {
  if (IAccetptedButton) IAccetptedButton->SetActive(false);
  if (IAcceptedDoneButton) IAcceptedDoneButton->SetActive(true);
  if (OkButton) OkButton->SetActive(false);
  if (AfterOkButton) AfterOkButton->SetActive(true);
}

void GDRPPopupCallbacks::AfterOkButtonClicked() {
  Object().SetActive(false);
  SettingsKeys::GDRPEnable.Write(GetEngine().Store(), 1);
  GetEngine().GetServices().Ads().Initialize(true);
  RemoteValues::Instance().iniliaze();
  if (splash_Script) splash_Script->LoadNextScene();
}

void GDRPPopupCallbacks::OnPrivacyButtonClicked() {
  if (!URL_PrivacyPolicy.empty()) GetEngine().GetServices().Application().OpenUrl(URL_PrivacyPolicy);
}

}  // namespace hedgerow
