#include "platform/services/ServiceSettings.h"

#include "platform/engine/Engine.h"
#include "platform/services/StandInServices.h"

namespace hedgerow {

void ServiceSettings::Created() {
  Engine& engine = GetEngine();
  StandInServices& s = engine.StandIns();
  if (setRewardedAvailable) s.Ads().SetRewardedAvailable(rewardedAvailable);
  if (rewardedPlayLength >= 0) s.Ads().SetRewardedPlayLength(rewardedPlayLength);
  if (interstitialLength >= 0) s.Ads().SetInterstitialLength(interstitialLength);
  if (setInternetReachable) s.Application().SetInternetReachable(internetReachable);
  if (!remoteConfigFile.empty()) {
    // The name check gets the part after the last slash: "a/b.json" gives "b.json", and without a
    // slash npos + 1 wraps to 0, so the whole name is checked.
    if (!Content::ValidName(remoteConfigFile.substr(remoteConfigFile.rfind('/') + 1)) ||
        remoteConfigFile.find("..") != std::string::npos || remoteConfigFile[0] == '/') {
      engine.GetLog().Error("ServiceSettings: \"" + remoteConfigFile + "\" is not a file inside the content folder");
      // The settings applied above stay in force.
      return;
    }
    s.RemoteConfig().SetServerFile(engine.GetContent().Root() + "/" + remoteConfigFile);
  }
}

}  // namespace hedgerow
