#pragma once
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

namespace hedgerow {

struct AnalyticsEvent {
  std::string name;
  std::string paramName;  // "" when the event has no parameter
  std::variant<std::monostate, std::int64_t, std::string> paramValue;
  double realTime = 0;

  // One JSON object: {"time":1.5,"event":"earn_virtual_currency","params":{"Coins":100}}
  std::string ToJson() const;
};

// The analytics service: events by name, with at most one int or one text parameter.
// Every event is kept and journalled; with an output file each is also appended as one JSON line.
// Like a real analytics client it can fail: an empty name, a sink that cannot be written, or a
// failure forced with SetFailing() make the log calls throw std::runtime_error. Thread-safe.
class AnalyticsService {
 public:
  AnalyticsService(Log& log, const ServiceClock& clock, ServiceJournal& journal);

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& paramName, std::int64_t value);
  void LogEvent(const std::string& name, const std::string& paramName, const std::string& value);

  std::vector<AnalyticsEvent> Events() const;
  // True when an event of that name was sent.
  bool Sent(const std::string& name) const;

  // Appends to the file (created if missing); "" closes it. Throws std::runtime_error naming
  // the file when it cannot be opened.
  void SetOutputFile(const std::string& path);
  // Every later log call throws std::runtime_error(message); "" ends the failure.
  void SetFailing(const std::string& message);

 private:
  void Send(AnalyticsEvent event);

  Log& log_;
  const ServiceClock& clock_;
  ServiceJournal& journal_;
  mutable std::mutex mutex_;
  std::vector<AnalyticsEvent> events_;
  std::string outputPath_;
  std::ofstream output_;
  std::string failing_;
};

}  // namespace hedgerow
