#pragma once
#include <functional>

#include "platform/engine/Log.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/ApplicationService.h"
#include "platform/services/LocalizationService.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

namespace hedgerow {

// The outside services the game talks to, one of each, sharing one clock and one journal.
// The engine owns one and calls Tick() once per frame, on the main thread. Translation tables
// are not loaded here: call Localization().Load() at boot (it throws ContentError).
class Services {
 public:
  // realTime: the engine's real time in seconds since start.
  Services(Log& log, std::function<double()> realTime);

  AdService& Ads() { return ads_; }
  AnalyticsService& Analytics() { return analytics_; }
  RemoteConfigService& RemoteConfig() { return remoteConfig_; }
  LocalizationService& Localization() { return localization_; }
  ApplicationService& Application() { return application_; }
  ServiceJournal& Journal() { return journal_; }
  ServiceClock& Clock() { return clock_; }

  void Tick();

 private:
  // Declared first: the services hold references to these.
  ServiceClock clock_;
  ServiceJournal journal_;
  AdService ads_;
  AnalyticsService analytics_;
  RemoteConfigService remoteConfig_;
  LocalizationService localization_;
  ApplicationService application_;
};

}  // namespace hedgerow
