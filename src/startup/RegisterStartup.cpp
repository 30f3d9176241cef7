/*
 * Ties each start-up component class to the name under which the registry knows it. Register is a
 * template instantiated once per class, which is why the full header of every component is
 * included here.
 */
#include "startup/RegisterStartup.h"

#include "platform/engine/Reflection.h"
#include "startup/AdSampleScreen.h"
#include "startup/Consent.h"
#include "startup/Delay.h"
#include "startup/FakeLoadingAdHandler.h"
#include "startup/GDPR_InitializeOnGameStart.h"
#include "startup/GDRPPopupCallbacks.h"
#include "startup/GameManager.h"
#include "startup/OnDisable_.h"
#include "startup/OnEnable_.h"
#include "startup/SceneManager.h"
#include "startup/Splash.h"
#include "startup/SplashMusic.h"
#include "startup/SplashScene.h"
#include "startup/Splash_Script.h"
#include "startup/VideoSplash.h"

namespace hedgerow {

void RegisterStartupComponents(Registry& registry) {
  registry.Register<SplashScene>("SplashScene");
  registry.Register<SplashMusic>("SplashMusic");
  registry.Register<Splash_Script>("Splash_Script");
  registry.Register<VideoSplash>("VideoSplash");
  registry.Register<Splash>("Splash");
  // The registered name, not the C++ class name, is what scene files refer to. This entry and the
  // next carry a leading underscore that their classes lack, so renaming a class must leave the
  // string alone.
  registry.Register<SceneManager>("_SceneManager");
  registry.Register<GameManager>("_GameManager");
  registry.Register<FakeLoadingAdHandler>("FakeLoadingAdHandler");
  registry.Register<OnEnable_>("OnEnable_");
  registry.Register<OnDisable_>("OnDisable_");
  registry.Register<Delay>("Delay");
  registry.Register<Consent>("Consent");
  registry.Register<GDRPPopupCallbacks>("GDRPPopupCallbacks");
  registry.Register<GDPR_InitializeOnGameStart>("GDPR_InitializeOnGameStart");
  registry.Register<AdSampleScreen>("AdSampleScreen");
}

}  // namespace hedgerow
