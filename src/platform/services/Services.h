#pragma once
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/ApplicationService.h"
#include "platform/services/LocalizationService.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceClock.h"

namespace hedgerow {

// The outside services as the game sees them, one of each. The engine owns them; in this
// runtime they are the stand-ins of StandInServices, which tests and the runner reach through
// Engine::StandIns() to set what the outside world answers.
class Services {
 public:
  virtual ~Services() = default;

  virtual AdService& Ads() = 0;
  virtual AnalyticsService& Analytics() = 0;
  virtual RemoteConfigService& RemoteConfig() = 0;
  virtual LocalizationService& Localization() = 0;
  virtual ApplicationService& Application() = 0;
  // The time the services report (UTC "now" for the ad-pacing timer).
  virtual const ServiceClock& Clock() = 0;
};

}  // namespace hedgerow
