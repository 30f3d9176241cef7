#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace hedgerow {

// The time the services report: the engine's stepped real time (seconds since start, never the
// wall clock) and a UTC "now" derived from it, so every reported time repeats run after run.
// The engine's time source is only read on the thread that built the clock (the main thread);
// any other thread (the remote-configuration worker) sees the value last read there.
class ServiceClock {
 public:
  // 2024-01-01T00:00:00Z, in seconds since 1970-01-01T00:00:00Z.
  static constexpr double DefaultEpoch = 1704067200.0;

  // An empty source reads as time 0. The source is first read on first use, so the engine may
  // build the clock before its own time is ready.
  explicit ServiceClock(std::function<double()> realTime);

  double RealTime() const;
  // Seconds since 1970 UTC: the epoch plus the real time.
  double UtcNow() const;
  double Epoch() const { return epoch_.load(); }
  void SetEpoch(double utcSeconds) { epoch_.store(utcSeconds); }

  // Refreshes the value other threads see; StandInServices::Tick calls it every frame.
  void Sample() const;

  // "2024-01-01T00:02:00Z", with milliseconds when the time has a fraction.
  static std::string FormatUtc(double utcSeconds);

 private:
  std::function<double()> realTime_;
  std::thread::id owner_;
  mutable std::atomic<double> lastSeen_{0.0};
  std::atomic<double> epoch_{DefaultEpoch};
};

}  // namespace hedgerow
