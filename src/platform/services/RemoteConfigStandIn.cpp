/*
 * Simulates a remote configuration server with a local JSON file and one worker thread. Fetch
 * decides under the lock whether to join, use the cache, be throttled or read, then posts a
 * request; Serve picks it up on the worker and Work settles the outcome and runs the completions.
 * Values move from fetched_ to active_ only in Activate, and reads look in active_ before
 * defaults_. mutex_ guards this shared state and is released while the file is read and
 * completions run. Three conditions signal a new request, a released or cancelled server, and an
 * idle worker.
 */
#include "platform/services/RemoteConfigStandIn.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "platform/engine/ContentError.h"
#include "platform/services/JsonFile.h"

namespace hedgerow {

namespace {
const char* const kService = "remote-config";

// Words a type for the mismatch message; the cases follow the order of the alternatives in
// RemoteValue.
const char* TypeName(const RemoteValue& v) {
  switch (v.index()) {
    case 0:
      return "a whole number";
    case 1:
      return "a number";
    case 2:
      return "true or false";
    default:
      return "a text";
  }
}

// The whole text must be a number: "120" gives 120, while "", " 120", "12x" and "120.5" give
// nothing, as does a number too large for 64 bits.
std::optional<std::int64_t> ParseLong(const std::string& s) {
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

std::optional<double> ParseDouble(const std::string& s) {
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return d;
}
}  // namespace

RemoteConfigStandIn::RemoteConfigStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal)
    : log_(log), clock_(clock), journal_(journal) {}

// Shuts down in steps: cancel the running fetch and lift the hold so the worker can move, wait
// until it is idle, then tell it to stop and join it. With the hold lifted, a fetch that a
// completion starts during the wait can also end.
RemoteConfigStandIn::~RemoteConfigStandIn() {
  {
    std::lock_guard lock(mutex_);
    if (pending_) cancel_ = true;
    held_ = false;
  }
  released_.notify_all();
  WaitForFetch();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  asked_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void RemoteConfigStandIn::Record(const std::string& call, const std::string& detail) const {
  journal_.Record(kService, call, detail, clock_.RealTime());
}

void RemoteConfigStandIn::SetDefaults(std::map<std::string, RemoteValue> defaults) {
  std::string keys;
  for (auto& [key, value] : defaults) keys += (keys.empty() ? "" : " ") + key + "=" + ToText(value);
  Record("SetDefaults", keys);
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

void RemoteConfigStandIn::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // The predicate is checked before sleeping, so a request posted while the worker was busy, or
    // before it first got here, is not missed.
    asked_.wait(lock, [this] { return request_ || stopping_; });
    // Returns only when stopping with no request left; one already posted is served first.
    if (!request_) return;
    Request request = *request_;
    request_.reset();
    // Stays set until Work has returned, which covers the completions: pending_ is already false
    // while they run, and WaitForFetch must still wait for them.
    working_ = true;
    // Work takes the lock itself, and completions may call back into the service.
    lock.unlock();
    Work(request.mode, request.requestUtc);
    lock.lock();
    working_ = false;
    idle_.notify_all();
  }
}

// Runs on the caller's thread and does not wait for the result. A completion that joins a running
// fetch shares its outcome, and the joining call's own expiry then plays no part.
void RemoteConfigStandIn::Fetch(double cacheExpirySeconds, Completion completion) {
  // Written as a negation so that NaN, which fails every comparison, is refused as well.
  if (!(cacheExpirySeconds >= 0))
    throw std::invalid_argument(
        fmt::format("RemoteConfig: cache expiry must be 0 or more seconds (got {})", cacheExpirySeconds));
  // Taken once, so the cache test, the throttle test and the recorded fetch time all use the
  // moment of the request.
  double now = clock_.UtcNow();
  std::string detail = fmt::format("expiry={}s", cacheExpirySeconds);
  // Must be called with mutex_ held. The completion is moved away only when there is a fetch to
  // join, so after a false result it is still there for the new fetch.
  auto joinRunning = [&] {
    if (!pending_) return false;
    if (completion) completions_.push_back(std::move(completion));
    detail += " joins the running fetch";
    return true;
  };
  bool joined;
  {
    std::lock_guard lock(mutex_);
    joined = joinRunning();
  }
  std::optional<Mode> start;
  if (!joined) {
    std::lock_guard lock(mutex_);
    // A completion on the worker may have started a fetch meanwhile.
    if (!joinRunning()) {
      Mode mode = Mode::Read;
      // With the last success at 1000 and an expiry of 60, a request at 1059 uses the cache and
      // one at 1060 does not. The cache is tested before the throttle, so a fresh cache still
      // completes while fetches are throttled.
      if (everSucceeded_ && now - lastFetchTime_ < cacheExpirySeconds)
        mode = Mode::Cached;
      else if (now < throttleUntil_)
        mode = Mode::Throttled;
      detail += mode == Mode::Cached ? " (cached)" : mode == Mode::Throttled ? " (throttled)" : " from " + serverFile_;
      // Set before the request is posted, so that in the gap between the two locks another Fetch
      // joins this one and WaitForFetch already waits for it.
      pending_ = true;
      cancel_ = false;
      status_ = FetchStatus::Pending;
      if (completion) completions_.push_back(std::move(completion));
      start = mode;
    }
  }
  // Journalled before the worker is asked, so the fetch always precedes its end in the journal.
  Record("Fetch", detail);
  if (start) {
    {
      std::lock_guard lock(mutex_);
      request_ = Request{*start, now};
      // The thread is created by the first fetch that needs it and then reused. It blocks on
      // mutex_ until this block ends, by which time worker_ is assigned.
      if (!worker_.joinable()) worker_ = std::thread([this] { Serve(); });
    }
    asked_.notify_one();
  }
}

// Works on copies of the path and defaults, so it needs no lock. Every failure comes back as
// answer.error, and one bad key fails the whole file; values gathered before it are not used.
RemoteConfigStandIn::ServerAnswer RemoteConfigStandIn::ReadServer(
    const std::string& path, const std::map<std::string, RemoteValue>& defaults) const {
  ServerAnswer answer;
  if (path.empty()) {
    answer.error = "no server file is set";
    return answer;
  }
  try {
    nlohmann::json doc = JsonFile::Read(path);
    if (!doc.is_object()) throw ContentError(path + ": expected a JSON object of key to value");
    for (auto& [key, v] : doc.items()) {
      RemoteValue value;
      if (v.is_boolean())
        value = v.get<bool>();
      else if (v.is_number_integer())
        value = v.get<std::int64_t>();
      else if (v.is_number_float())
        value = v.get<double>();
      else if (v.is_string())
        value = v.get<std::string>();
      else
        throw ContentError(path + ": key \"" + key + "\": expected a number, true/false or a text");
      // A key without a default may have any of the accepted types. With a default of 1.5, a 2 in
      // the file is stored as 2.0; with a default of 2, a 2.5 is an error.
      if (auto d = defaults.find(key); d != defaults.end() && d->second.index() != value.index()) {
        // A whole number is a fine value for a fractional default.
        if (d->second.index() == 1 && value.index() == 0)
          value = static_cast<double>(std::get<std::int64_t>(value));
        else
          throw ContentError(fmt::format("{}: key \"{}\": expected {} like its default, got {}", path, key,
                                         TypeName(d->second), TypeName(value)));
      }
      answer.values[key] = std::move(value);
    }
  } catch (const std::exception& e) {
    answer.error = e.what();
  }
  return answer;
}

// Runs on the worker in three stages: wait out a hold, read the file unlocked if the mode asks for
// it, then settle the state under the lock and call the completions outside it.
void RemoteConfigStandIn::Work(Mode mode, double requestUtc) {
  std::string path;
  std::map<std::string, RemoteValue> defaults;
  {
    std::unique_lock lock(mutex_);
    // Cached and throttled fetches wait here too. Cancelling also ends the wait, so a held fetch
    // can be cancelled without releasing the server.
    released_.wait(lock, [this] { return !held_ || cancel_; });
    // Read after the wait, so a server file or defaults set during a hold apply to the fetch that
    // was held.
    path = serverFile_;
    defaults = defaults_;
  }
  ServerAnswer answer;
  if (mode == Mode::Read) answer = ReadServer(path, defaults);

  FetchOutcome outcome;
  std::string detail;
  std::vector<Completion> completions;
  {
    std::lock_guard lock(mutex_);
    // Tested again because Cancel may have come during the read. It outranks the other results:
    // the answer is dropped, and fetched_ and lastFetchTime_ stay as they were.
    if (cancel_) {
      outcome = FetchOutcome::Cancelled;
      status_ = FetchStatus::FailureOther;
      detail = "cancelled";
    } else if (mode == Mode::Cached) {
      // lastFetchTime_ is not renewed, so the cache's age keeps counting from the last real read,
      // however often it is served.
      outcome = FetchOutcome::Completed;
      status_ = FetchStatus::Success;
      detail = "completed from the cache";
    } else if (mode == Mode::Throttled) {
      outcome = FetchOutcome::Failed;
      status_ = FetchStatus::FailureThrottled;
      detail = "throttled until " + ServiceClock::FormatUtc(throttleUntil_);
    } else if (!answer.error.empty()) {
      outcome = FetchOutcome::Failed;
      status_ = FetchStatus::FailureOther;
      detail = "failed: " + answer.error;
    } else {
      outcome = FetchOutcome::Completed;
      status_ = FetchStatus::Success;
      // Replaces values from an earlier fetch that were never activated; the two are not merged.
      fetched_ = std::move(answer.values);
      lastFetchTime_ = requestUtc;
      everSucceeded_ = true;
      detail = fmt::format("completed: {} values from {}", fetched_->size(), path);
    }
    // Cleared under the same lock that takes the completions, so a concurrent Fetch either joins
    // in time to be called below or starts a fetch of its own.
    pending_ = false;
    cancel_ = false;
    completions.swap(completions_);
  }
  if (!answer.error.empty()) log_.Error("RemoteConfig service: fetch failed: " + answer.error);
  Record("FetchEnded", detail);
  for (auto& completion : completions) {
    // An exception leaving the thread would end the program; catching it here also lets the
    // remaining completions run.
    try {
      completion(outcome);
    } catch (const std::exception& e) {
      log_.Error(std::string("RemoteConfig service: a fetch completion threw: ") + e.what());
    }
  }
}

// Replaces the active values as a whole, so a key that the new fetch lacks falls back to its
// default. A second call without a new read in between returns false, also after a fetch served
// from the cache.
bool RemoteConfigStandIn::Activate() {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    if (fetched_) {
      active_ = std::move(*fetched_);
      fetched_.reset();
      changed = true;
    }
  }
  Record("Activate", changed ? "activated" : "nothing new");
  return changed;
}

// Takes no lock itself; the caller must hold mutex_.
std::optional<RemoteValue> RemoteConfigStandIn::Lookup(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

std::optional<RemoteValue> RemoteConfigStandIn::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return Lookup(key);
}

std::map<std::string, RemoteValue> RemoteConfigStandIn::CurrentValues() const {
  std::lock_guard lock(mutex_);
  std::map<std::string, RemoteValue> out = defaults_;
  for (auto& [key, value] : active_) out[key] = value;
  return out;
}

// Hashes the same merged view that CurrentValues returns, without copying the maps. Each key is
// followed by a tag, 1 for text and 2 for numbers and flags, so the text "120" and the number 120
// are fed in differently.
void RemoteConfigStandIn::HashValues(StateHasher& h) const {
  std::lock_guard lock(mutex_);
  auto add = [&h](const std::string& key, const RemoteValue& value) {
    h.AddString(key);
    if (auto* text = std::get_if<std::string>(&value)) {
      h.AddWord(1);
      h.AddString(*text);
    } else {
      h.AddWord(2);
      h.AddDouble(std::visit(
          [](const auto& v) -> double {
            // Texts were handled above; this branch exists because the visitor must compile for
            // every alternative.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
              return 0.0;
            else
              return static_cast<double>(v);
          },
          value));
    }
  };
  // Both maps are in key order: walk them side by side, the activated value winning.
  auto d = defaults_.begin();
  auto a = active_.begin();
  size_t count = 0;
  // With defaults a and b and active b and c, this adds the default a, then the active b and c,
  // and counts 3.
  while (d != defaults_.end() || a != active_.end()) {
    if (a == active_.end() || (d != defaults_.end() && d->first < a->first)) {
      add(d->first, d->second);
      ++d;
    } else {
      // The default under the same key is skipped, so the key is hashed once, with its activated
      // value.
      if (d != defaults_.end() && d->first == a->first) ++d;
      add(a->first, a->second);
      ++a;
    }
    ++count;
  }
  h.AddWord(count);
}

// Tells where the value comes from, not whether it differs: an activated value equal to the
// default is still Remote.
ValueSource RemoteConfigStandIn::Source(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (active_.count(key)) return ValueSource::Remote;
  if (defaults_.count(key)) return ValueSource::Default;
  return ValueSource::Static;
}

// Fractions are cut toward zero, 2.9 to 2 and -2.9 to -2. Non-finite numbers and magnitudes from
// 9.2e18 up give 0, because converting a double beyond the 64-bit range is undefined. A text must
// be a whole number throughout, so "120.5" gives 0.
std::int64_t RemoteConfigStandIn::GetLong(const std::string& key) const {
  auto value = GetValue(key);
  std::int64_t result = 0;
  if (value) {
    if (auto* n = std::get_if<std::int64_t>(&*value))
      result = *n;
    else if (auto* d = std::get_if<double>(&*value))
      result = std::isfinite(*d) && std::fabs(*d) < 9.2e18 ? static_cast<std::int64_t>(*d) : 0;
    else if (auto* b = std::get_if<bool>(&*value))
      result = *b ? 1 : 0;
    else
      result = ParseLong(std::get<std::string>(*value)).value_or(0);
  }
  Record("GetLong", fmt::format("{} -> {}", key, result));
  return result;
}

double RemoteConfigStandIn::GetDouble(const std::string& key) const {
  auto value = GetValue(key);
  double result = 0;
  if (value) {
    if (auto* n = std::get_if<std::int64_t>(&*value))
      result = static_cast<double>(*n);
    else if (auto* d = std::get_if<double>(&*value))
      result = *d;
    else if (auto* b = std::get_if<bool>(&*value))
      result = *b ? 1 : 0;
    else
      result = ParseDouble(std::get<std::string>(*value)).value_or(0);
  }
  Record("GetDouble", fmt::format("{} -> {}", key, result));
  return result;
}

bool RemoteConfigStandIn::GetBool(const std::string& key) const {
  auto value = GetValue(key);
  bool result = false;
  if (value) {
    if (auto* n = std::get_if<std::int64_t>(&*value))
      result = *n != 0;
    else if (auto* d = std::get_if<double>(&*value))
      result = *d != 0;
    else if (auto* b = std::get_if<bool>(&*value))
      result = *b;
    else {
      const std::string& s = std::get<std::string>(*value);
      // Only these exact texts are true: "True" and "2" read as false, although the number 2 reads
      // as true.
      result = s == "true" || s == "1";
    }
  }
  Record("GetBool", fmt::format("{} -> {}", key, result));
  return result;
}

std::string RemoteConfigStandIn::GetString(const std::string& key) const {
  auto value = GetValue(key);
  // A missing key and an empty text both give ""; Source or GetValue tells them apart.
  std::string result = value ? ToText(*value) : std::string();
  Record("GetString", fmt::format("{} -> \"{}\"", key, result));
  return result;
}

FetchStatus RemoteConfigStandIn::LastFetchStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

double RemoteConfigStandIn::LastFetchTime() const {
  std::lock_guard lock(mutex_);
  return lastFetchTime_;
}

double RemoteConfigStandIn::ThrottleEndTime() const {
  std::lock_guard lock(mutex_);
  return throttleUntil_;
}

void RemoteConfigStandIn::SetServerFile(const std::string& path) {
  Record("SetServerFile", path);
  std::lock_guard lock(mutex_);
  serverFile_ = path;
}

std::string RemoteConfigStandIn::ServerFile() const {
  std::lock_guard lock(mutex_);
  return serverFile_;
}

// Fetch compares this time once, when the request is made, so a fetch already running is not
// affected.
void RemoteConfigStandIn::SetThrottled(double untilUtc) {
  Record("SetThrottled", untilUtc > 0 ? ServiceClock::FormatUtc(untilUtc) : "off");
  std::lock_guard lock(mutex_);
  throttleUntil_ = untilUtc;
}

void RemoteConfigStandIn::HoldServer(bool held) {
  Record("HoldServer", held ? "held" : "released");
  {
    std::lock_guard lock(mutex_);
    held_ = held;
  }
  // Also sent when the hold is set; a waiting worker then rechecks its condition and goes back to
  // sleep.
  released_.notify_all();
}

// Only marks the fetch: the worker ends it, so completions may still be outstanding on return, and
// WaitForFetch waits for them.
void RemoteConfigStandIn::Cancel() {
  bool running;
  {
    std::lock_guard lock(mutex_);
    running = pending_;
    if (running) cancel_ = true;
  }
  Record("Cancel", running ? "the running fetch" : "nothing running");
  released_.notify_all();
}

// Waits for all three signs of work: pending_ from Fetch until the outcome is settled, request_
// until the worker takes it, and working_ until the completions have returned.
void RemoteConfigStandIn::WaitForFetch() {
  std::unique_lock lock(mutex_);
  // A cancelled fetch passes this test although the server is held, since the cancellation lets it
  // end.
  if (held_ && pending_ && !cancel_)
    throw std::logic_error("RemoteConfig: WaitForFetch while the server is held would never return");
  // The worker would be waiting for its own working_ flag, which is cleared only after the
  // completion returns.
  if (worker_.joinable() && worker_.get_id() == std::this_thread::get_id())
    throw std::logic_error("RemoteConfig: WaitForFetch from a fetch completion would never return");
  // A completion may start another fetch: pending again before the worker is idle.
  idle_.wait(lock, [this] { return !pending_ && !request_ && !working_; });
}

}  // namespace hedgerow
