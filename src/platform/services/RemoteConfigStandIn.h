#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/RemoteConfigControl.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"
#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// The remote-configuration stand-in. The "server" is a local JSON file, an object of key to value
// (number, true/false or text), read on a worker thread as a real fetch would run off the main
// thread. A missing or malformed file, or a value that does not match the type of its default (a
// whole number is fine for a fractional default), fails the fetch and logs an error naming the
// file (and line and column for bad JSON). One worker thread, started by the first fetch and
// kept until the stand-in goes, runs every fetch in turn: a thread per fetch cost more than the
// fetch and made its time follow the machine's load.
class RemoteConfigStandIn final : public RemoteConfigService, public RemoteConfigControl {
 public:
  RemoteConfigStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal);
  // Cancels a fetch still running, lets the fetches its completions start run, and joins the worker.
  ~RemoteConfigStandIn() override;
  RemoteConfigStandIn(const RemoteConfigStandIn&) = delete;
  RemoteConfigStandIn& operator=(const RemoteConfigStandIn&) = delete;

  // RemoteConfigService
  void SetDefaults(std::map<std::string, RemoteValue> defaults) override;
  void Fetch(double cacheExpirySeconds, Completion completion) override;
  bool Activate() override;
  std::int64_t GetLong(const std::string& key) const override;
  double GetDouble(const std::string& key) const override;
  bool GetBool(const std::string& key) const override;
  std::string GetString(const std::string& key) const override;
  std::optional<RemoteValue> GetValue(const std::string& key) const override;
  ValueSource Source(const std::string& key) const override;
  std::map<std::string, RemoteValue> CurrentValues() const override;
  void HashValues(StateHasher& h) const override;
  FetchStatus LastFetchStatus() const override;
  double LastFetchTime() const override;
  double ThrottleEndTime() const override;

  // RemoteConfigControl
  void SetServerFile(const std::string& path) override;
  std::string ServerFile() const override;
  void SetThrottled(double untilUtc) override;
  void HoldServer(bool held) override;
  void Cancel() override;
  void WaitForFetch() override;

 private:
  enum class Mode { Read, Cached, Throttled };
  struct ServerAnswer {
    std::map<std::string, RemoteValue> values;
    std::string error;
  };

  // The worker: takes the fetch asked for, runs it, waits for the next.
  void Serve();
  void Work(Mode mode, double requestUtc);
  ServerAnswer ReadServer(const std::string& path, const std::map<std::string, RemoteValue>& defaults) const;
  std::optional<RemoteValue> Lookup(const std::string& key) const;  // caller holds mutex_
  void Record(const std::string& call, const std::string& detail) const;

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

  // The fetch handed to the worker, not yet taken; at most one, as a fetch asked for while one
  // is pending joins it.
  struct Request {
    Mode mode;
    double requestUtc;
  };
  std::optional<Request> request_;
  bool working_ = false;  // the worker is running a fetch or its completions
  bool stopping_ = false;
  std::condition_variable asked_;  // a request or the stop, for the worker
  std::condition_variable idle_;   // the worker has finished a fetch, for WaitForFetch
  std::thread worker_;             // started by the first fetch
};

}  // namespace hedgerow
