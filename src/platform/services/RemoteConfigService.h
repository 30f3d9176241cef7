#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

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

// The remote configuration service. The "server" is a local JSON file, an object of key to
// value (number, true/false or text), read on a worker thread as a real fetch would run off the
// main thread. The completion callback runs ON THAT WORKER THREAD.
//
// A fetch within the cache expiry of the last successful one serves the cache: it succeeds
// without reading. A missing or malformed file, or a value that does not match the type of its
// default (a whole number is fine for a fractional default), fails the fetch, leaves the values
// in force unchanged and logs an error naming the file (and line and column for bad JSON).
// Fetched values take effect only on Activate(). All operations are thread-safe.
class RemoteConfigService {
 public:
  using Completion = std::function<void(FetchOutcome)>;

  RemoteConfigService(Log& log, const ServiceClock& clock, ServiceJournal& journal);
  // Cancels a fetch still running and joins the worker.
  ~RemoteConfigService();
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  void SetDefaults(std::map<std::string, RemoteValue> defaults);
  // Starts a fetch on a worker thread. While one is running, the completion joins it and is
  // called with the same outcome. Throws std::invalid_argument for a negative expiry.
  void Fetch(double cacheExpirySeconds, Completion completion);
  // Makes the last fetched values current; false when nothing new was fetched.
  bool Activate();

  // The activated value, else the default, else zero / false / "". Numbers, flags and texts
  // convert as a real service converts them ("120" reads as 120, 1 as true).
  std::int64_t GetLong(const std::string& key) const;
  double GetDouble(const std::string& key) const;
  bool GetBool(const std::string& key) const;
  std::string GetString(const std::string& key) const;
  std::optional<RemoteValue> GetValue(const std::string& key) const;
  ValueSource Source(const std::string& key) const;

  FetchStatus LastFetchStatus() const;
  // UTC seconds (ServiceClock) when the last successful fetch was requested; 0 before one.
  double LastFetchTime() const;
  // UTC seconds until which fetches are throttled; 0 when not throttled.
  double ThrottleEndTime() const;

  // --- what tests and the runner control ---
  void SetServerFile(const std::string& path);
  std::string ServerFile() const;
  // Fetches requested before this UTC time fail as throttled; 0 lifts the throttle.
  void SetThrottled(double untilUtc);
  // While held, a started fetch stays pending (a slow network); releasing lets it finish.
  void HoldServer(bool held);
  // Ends the running fetch as cancelled.
  void Cancel();
  // Blocks until every started fetch has ended and its completion has run. Not from a
  // completion, and not while the server is held (throws std::logic_error).
  void WaitForFetch();

  static std::string ToText(const RemoteValue& value);

 private:
  enum class Mode { Read, Cached, Throttled };
  struct ServerAnswer {
    std::map<std::string, RemoteValue> values;
    std::string error;
  };

  void Work(Mode mode, double requestUtc);
  ServerAnswer ReadServer(const std::string& path, const std::map<std::string, RemoteValue>& defaults) const;
  std::optional<RemoteValue> Lookup(const std::string& key) const;  // caller holds mutex_
  void Record(const std::string& call, const std::string& detail) const;
  // Joins the workers that have finished (all of them but the calling one, if all is set).
  void JoinWorkers(bool all);

  Log& log_;
  const ServiceClock& clock_;
  ServiceJournal& journal_;

  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::string, RemoteValue> defaults_;
  std::map<std::string, RemoteValue> active_;
  std::optional<std::map<std::string, RemoteValue>> fetched_;  // fetched, not yet activated
  FetchStatus status_ = FetchStatus::NoFetchYet;
  double lastFetchTime_ = 0;
  bool everSucceeded_ = false;
  double throttleUntil_ = 0;
  std::string serverFile_;
  bool pending_ = false;
  bool cancel_ = false;
  bool held_ = false;
  std::vector<Completion> completions_;

  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::mutex threadsMutex_;
  std::vector<Worker> threads_;
};

}  // namespace hedgerow
