#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/ConfigValue.h"
#include "platform/services/RemoteConfigService.h"

namespace hedgerow {

class Log;

// The remote configuration values: their defaults, the one fetch at start-up, reads by key and
// the ad-pacing timer.
//
// Process-wide and created on first use, but it works through the services of the engine that
// CoreRuntime has attached, and its state belongs to that engine: attaching another engine, or
// the end of the attached one, discards the instance (and the pacing timer), so the next use
// starts afresh against the new engine. With no engine attached every operation does nothing
// (reads yield an empty value), and iniliaze leaves its work for a later call.
//
// All calls come from the main thread. The fetch completion runs on the service's worker
// thread and touches only the service and the log, never this object; the state here is
// guarded all the same.
class RemoteValues {
 public:
  struct DefaultValue {
    std::string_view key;
    std::int64_t value;
  };
  // Registered with the service by iniliaze. "AdDelay" is seconds between paced ads; the others
  // are ad-overlay switches (exactly 1: the screen shows the ad-loading overlay first).
  static constexpr std::array<DefaultValue, 8> kDefaults{{{"AdDelay", 120},
                                                          {"Loading1", 1},
                                                          {"MainMenu", 1},
                                                          {"Selection", 1},
                                                          {"Mid1", 1},
                                                          {"Success", 1},
                                                          {"Fail", 1},
                                                          {"Pause", 1}}};
  static constexpr double kCacheExpirySeconds = 5 * 3600;
  // Every log line of this class starts with it.
  static constexpr std::string_view kLogPrefix = "RemoteConfig::";

  static RemoteValues& Instance();
  // Drops the instance; the next Instance() makes a new one.
  static void Discard();

  // Registers the defaults, starts the pacing timer and the fetch; only the first call works.
  void iniliaze();
  // The activated value for the key, else its default.
  ConfigValue getRemoteValue(const std::string& key);
  // True, restarting the timer, once more than "AdDelay" seconds passed since it last started.
  bool isDelayCompleteForAds();
  void setTime1ForAds();

  bool IsInitialized() const;
  std::map<std::string, RemoteValue> Defaults() const;
  // UTC seconds (the platform's stepped clock) when the pacing timer last started; 0 before.
  static double Time1ForAds();

 private:
  RemoteValues() = default;
  static void FetchComplete(RemoteConfigService& remote, Log& log, FetchOutcome outcome);
  static void SetTime1ForAdsLocked();

  bool is_initialized = false;
  std::map<std::string, RemoteValue> defaults;
};

}  // namespace hedgerow
