#pragma once
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/AnalyticsControl.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"
#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// The analytics stand-in. Every event is kept and journalled; with an output file each is also
// appended as one JSON line. Besides the service's own failures, a failure forced with
// SetFailing() makes the log calls throw std::runtime_error. Thread-safe.
class AnalyticsStandIn final : public AnalyticsService, public AnalyticsControl {
 public:
  AnalyticsStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal);

  // AnalyticsService
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& paramName, std::int64_t value) override;
  void LogEvent(const std::string& name, const std::string& paramName, const std::string& value) override;

  // AnalyticsControl
  std::vector<AnalyticsEvent> Events() const override;
  bool Sent(const std::string& name) const override;
  void SetOutputFile(const std::string& path) override;
  void SetFailing(const std::string& message) override;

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
