#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/StateHasher.h"

namespace hedgerow {

using RemoteValue = std::variant<std::int64_t, double, bool, std::string>;

// How one fetch ended, as its completion callback sees it.
enum class FetchOutcome { Completed, Failed, Cancelled };
// The service's status after the latest fetch.
enum class FetchStatus { NoFetchYet, Success, FailureThrottled, FailureOther, Pending };
// Where a read value comes from: nothing registered, the defaults, or an activated fetch.
enum class ValueSource { Static, Default, Remote };

const char* FetchOutcomeName(FetchOutcome outcome);
const char* FetchStatusName(FetchStatus status);

// The remote configuration service. A fetch runs off the main thread, as a real one does, and
// its completion callback runs ON THAT WORKER THREAD. A fetch within the cache expiry of the last
// successful one serves the cache. A failed fetch leaves the values in force unchanged; fetched
// values take effect only on Activate(). All operations are thread-safe.
class RemoteConfigService {
 public:
  using Completion = std::function<void(FetchOutcome)>;

  virtual ~RemoteConfigService() = default;

  virtual void SetDefaults(std::map<std::string, RemoteValue> defaults) = 0;
  // Starts a fetch. While one is running, the completion joins it and is called with the same
  // outcome. Throws std::invalid_argument for a negative expiry.
  virtual void Fetch(double cacheExpirySeconds, Completion completion) = 0;
  // Makes the last fetched values current; false when nothing new was fetched.
  virtual bool Activate() = 0;

  // The activated value, else the default, else zero / false / "". Numbers, flags and texts
  // convert as a real service converts them ("120" reads as 120, 1 as true).
  virtual std::int64_t GetLong(const std::string& key) const = 0;
  virtual double GetDouble(const std::string& key) const = 0;
  virtual bool GetBool(const std::string& key) const = 0;
  virtual std::string GetString(const std::string& key) const = 0;
  virtual std::optional<RemoteValue> GetValue(const std::string& key) const = 0;
  virtual ValueSource Source(const std::string& key) const = 0;

  // Every key's value as reads see it now (activated, else default), by key: what a state hash
  // and a capture of the run take. Numbers and flags hash by their value, so a fetched 120 and
  // a default 120 are one state, whatever type each was written as.
  virtual std::map<std::string, RemoteValue> CurrentValues() const = 0;
  virtual void HashValues(StateHasher& h) const = 0;

  virtual FetchStatus LastFetchStatus() const = 0;
  // UTC seconds (ServiceClock) when the last successful fetch was requested; 0 before one.
  virtual double LastFetchTime() const = 0;
  // UTC seconds until which fetches are throttled; 0 when not throttled.
  virtual double ThrottleEndTime() const = 0;

  static std::string ToText(const RemoteValue& value);
};

}  // namespace hedgerow
