#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/StandInsOnly.h"

namespace hedgerow {

struct AnalyticsEvent {
  std::string name;
  std::string paramName;  // "" when the event has no parameter
  std::variant<std::monostate, std::int64_t, std::string> paramValue;
  double realTime = 0;

  // One JSON object: {"time":1.5,"event":"earn_virtual_currency","params":{"Coins":100}}
  std::string ToJson() const;
};

// What a test or the runner reads and sets on the analytics stand-in: the events sent, where
// they are written, and a sink that fails.
class AnalyticsControl {
 public:
  virtual ~AnalyticsControl() = default;

  virtual std::vector<AnalyticsEvent> Events() const = 0;
  // True when an event of that name was sent.
  virtual bool Sent(const std::string& name) const = 0;

  // Appends to the file (created if missing); "" closes it. Throws std::runtime_error naming
  // the file when it cannot be opened.
  virtual void SetOutputFile(const std::string& path) = 0;
  // Every later log call throws std::runtime_error(message); "" ends the failure.
  virtual void SetFailing(const std::string& message) = 0;
};

}  // namespace hedgerow
