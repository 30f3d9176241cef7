#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

// Lets a scene configure the outside-service stand-ins: the shipped game leaves them at their
// defaults, while a test scene or a developer screen sets what the simulated services answer.
// Applied when the component is created; only the fields the scene names change anything.
class ServiceSettings : public Component {
 public:
  bool setRewardedAvailable = false;
  bool rewardedAvailable = true;
  double rewardedPlayLength = -1;  // seconds; negative keeps the service's value
  double interstitialLength = -1;  // seconds; negative keeps the service's value
  bool setInternetReachable = false;
  bool internetReachable = false;
  std::string remoteConfigFile;  // relative to the content folder; empty keeps the default

  void Created() override;

  static void Reflect(TypeBuilder<ServiceSettings>& b) {
    b.Field("setRewardedAvailable", &ServiceSettings::setRewardedAvailable)
        .Field("rewardedAvailable", &ServiceSettings::rewardedAvailable)
        .Field("rewardedPlayLength", &ServiceSettings::rewardedPlayLength)
        .Field("interstitialLength", &ServiceSettings::interstitialLength)
        .Field("setInternetReachable", &ServiceSettings::setInternetReachable)
        .Field("internetReachable", &ServiceSettings::internetReachable)
        .Field("remoteConfigFile", &ServiceSettings::remoteConfigFile);
  }
};

}  // namespace hedgerow
