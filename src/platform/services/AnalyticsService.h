#pragma once
#include <cstdint>
#include <string>

namespace hedgerow {

// The analytics service: events by name, with at most one int or one text parameter. Like a
// real analytics client it can fail: a log call throws std::runtime_error when the event cannot
// be sent (an empty name, a parameter without a name, a sink that cannot be written).
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::string& paramName, std::int64_t value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& paramName, const std::string& value) = 0;
};

}  // namespace hedgerow
