/*
 * Turns a caller-supplied time source into the times the services report, and formats such times
 * as UTC text. Each read on the owning thread also stores its result in an atomic, and that stored
 * value is what other threads get.
 */
#include "platform/services/ServiceClock.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

namespace hedgerow {

ServiceClock::ServiceClock(std::function<double()> realTime)
    : realTime_(std::move(realTime)), owner_(std::this_thread::get_id()) {}

double ServiceClock::RealTime() const {
  if (std::this_thread::get_id() != owner_) return lastSeen_.load();
  double now = realTime_ ? realTime_() : 0.0;
  lastSeen_.store(now);
  return now;
}

double ServiceClock::UtcNow() const { return Epoch() + RealTime(); }

void ServiceClock::Sample() const {
  if (std::this_thread::get_id() == owner_) RealTime();
}

std::string ServiceClock::FormatUtc(double utcSeconds) {
  double whole = std::floor(utcSeconds);
  auto millis = static_cast<int>(std::lround((utcSeconds - whole) * 1000.0));
  // Rounding can carry into the next second: 5.9996 gives 5 and 1000 ms, which becomes 6 and 0, so
  // no four-digit fraction is printed.
  if (millis == 1000) {
    whole += 1.0;
    millis = 0;
  }
  std::time_t seconds = static_cast<std::time_t>(whole);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  std::string date = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1,
                                 parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  if (millis != 0) date += fmt::format(".{:03}", millis);
  return date + "Z";
}

}  // namespace hedgerow
