#pragma once
#include <functional>

#include "platform/engine/Log.h"
#include "platform/services/AdStandIn.h"
#include "platform/services/AnalyticsStandIn.h"
#include "platform/services/ApplicationStandIn.h"
#include "platform/services/LocalizationStandIn.h"
#include "platform/services/RemoteConfigStandIn.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"
#include "platform/services/Services.h"
#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// The stand-ins behind the game's services, sharing one clock and one journal. Each is both its
// service and its control interface, so a test or the runner reaches the controls here while the
// game, through Services, sees only the service. The engine owns one and calls Tick() once per
// frame, on the main thread. Translation tables are not loaded here: call Localization().Load()
// at boot (it throws ContentError).
class StandInServices final : public Services {
 public:
  // realTime: the engine's real time in seconds since start.
  StandInServices(Log& log, std::function<double()> realTime);

  AdStandIn& Ads() override { return ads_; }
  AnalyticsStandIn& Analytics() override { return analytics_; }
  RemoteConfigStandIn& RemoteConfig() override { return remoteConfig_; }
  LocalizationStandIn& Localization() override { return localization_; }
  ApplicationStandIn& Application() override { return application_; }
  ServiceClock& Clock() override { return clock_; }
  // Every call the game made and every notification the stand-ins raised.
  ServiceJournal& Journal() { return journal_; }

  void Tick();

 private:
  // Declared first: the stand-ins hold references to these.
  ServiceClock clock_;
  ServiceJournal journal_;
  AdStandIn ads_;
  AnalyticsStandIn analytics_;
  RemoteConfigStandIn remoteConfig_;
  LocalizationStandIn localization_;
  ApplicationStandIn application_;
};

}  // namespace hedgerow
