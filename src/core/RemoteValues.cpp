/*
 * Registers default values with the remote configuration service, starts one fetch, and answers
 * reads by key and the ad-pacing question. iniliaze hands over the defaults, starts the timer and
 * launches the fetch; FetchComplete later activates what arrived, so getRemoteValue may return a
 * different value from then on. The instance, its fields and the timer share stateMutex, which is
 * not recursive: code already holding it must not call a method that locks it again.
 */
#include "core/RemoteValues.h"

#include <fmt/format.h>

#include <memory>
#include <mutex>

#include "core/CoreRuntime.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace hedgerow {

namespace {
// Guards the instance, its fields and the pacing timer.
std::mutex stateMutex;
std::unique_ptr<RemoteValues> instance;
// Lives outside the instance, so Discard has to reset it separately.
double time1ForAds = 0.0;

void Write(Log& log, const std::string& line) { log.Info(std::string(RemoteValues::kLogPrefix) + line); }
}  // namespace

RemoteValues& RemoteValues::Instance() {
  std::lock_guard lock(stateMutex);
  // The constructor is private, which rules out std::make_unique here.
  if (!instance) instance.reset(new RemoteValues());
  return *instance;
}

// A reference obtained from Instance() dangles after this, so ask for the instance again instead
// of keeping one.
void RemoteValues::Discard() {
  std::lock_guard lock(stateMutex);
  instance.reset();
  time1ForAds = 0.0;
}

bool RemoteValues::IsInitialized() const {
  std::lock_guard lock(stateMutex);
  return is_initialized;
}

std::map<std::string, RemoteValue> RemoteValues::Defaults() const {
  std::lock_guard lock(stateMutex);
  return defaults;
}

double RemoteValues::Time1ForAds() {
  std::lock_guard lock(stateMutex);
  return time1ForAds;
}

// The caller must hold stateMutex. With no engine attached the timer keeps its old value.
void RemoteValues::SetTime1ForAdsLocked() {
  Engine* engine = CoreRuntime::Current();
  if (engine) time1ForAds = engine->GetServices().Clock().UtcNow();
}

void RemoteValues::setTime1ForAds() {
  std::lock_guard lock(stateMutex);
  SetTime1ForAdsLocked();
}

// Without an engine it returns before is_initialized is set, so a later call can still do the
// work.
void RemoteValues::iniliaze() {
  Engine* engine = CoreRuntime::Current();
  if (!engine) return;
  std::lock_guard lock(stateMutex);
  if (is_initialized) return;
  RemoteConfigService& remote = engine->GetServices().RemoteConfig();
  Log& log = engine->GetLog();

  defaults.clear();
  for (const DefaultValue& d : kDefaults) defaults[std::string(d.key)] = d.value;
  // The defaults go in before the fetch starts, so reads have something to fall back on while it
  // runs.
  remote.SetDefaults(defaults);
  SetTime1ForAdsLocked();

  Write(log, "Fetching data...");
  // The completion gets the service and the log only: it may run after this instance is gone.
  remote.Fetch(kCacheExpirySeconds, [&remote, &log](FetchOutcome outcome) { FetchComplete(remote, log, outcome); });
  is_initialized = true;
}

// On the service's worker thread.
void RemoteValues::FetchComplete(RemoteConfigService& remote, Log& log, FetchOutcome outcome) {
  switch (outcome) {
    case FetchOutcome::Cancelled:
      Write(log, "Fetch canceled.");
      break;
    case FetchOutcome::Failed:
      Write(log, "Fetch encountered an error.");
      break;
    case FetchOutcome::Completed:
      Write(log, "Fetch completed successfully!");
      break;
  }
  // The outcome above only chooses a log line; this status decides whether the fetched values are
  // activated.
  switch (remote.LastFetchStatus()) {
    case FetchStatus::Success:
      remote.Activate();
      Write(log, fmt::format("Remote data loaded and ready (last fetch time {}).",
                             ServiceClock::FormatUtc(remote.LastFetchTime())));
      break;
    case FetchStatus::FailureThrottled:
      Write(log, "Fetch throttled until " + ServiceClock::FormatUtc(remote.ThrottleEndTime()));
      break;
    case FetchStatus::FailureOther:
      Write(log, "Fetch failed for unknown reason");
      break;
    case FetchStatus::Pending:
      Write(log, "Latest Fetch call still pending.");
      break;
    case FetchStatus::NoFetchYet:
      break;
  }
}

ConfigValue RemoteValues::getRemoteValue(const std::string& key) {
  Engine* engine = CoreRuntime::Current();
  if (!engine) return {};
  ConfigValue value(engine->GetServices().RemoteConfig().GetValue(key));
  Write(engine->GetLog(), "Getting Remote Value for Key: " + key + " Value:" + value.StringValue());
  return value;
}

bool RemoteValues::isDelayCompleteForAds() {
  Engine* engine = CoreRuntime::Current();
  if (!engine) return false;
  double seconds = engine->GetServices().Clock().UtcNow() - Time1ForAds();
  double delay = getRemoteValue("AdDelay").DoubleValue();
  Write(engine->GetLog(), fmt::format("Value for Ad Delay is:{}", delay));
  Write(engine->GetLog(), fmt::format("Value for SecondsPassed is: {}", seconds));
  // The comparison is strict: with AdDelay at 120, exactly 120 seconds gives false, while 121
  // gives true and restarts the timer. A false answer leaves the timer running.
  if (seconds > delay) {
    setTime1ForAds();
    return true;
  }
  return false;
}

}  // namespace hedgerow
