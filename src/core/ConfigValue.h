#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/RemoteConfigService.h"

namespace hedgerow {

// A remote value as read at one moment, convertible the way the service converts its values.
// An absent value reads as 0, false and "".
class ConfigValue {
 public:
  ConfigValue() = default;
  explicit ConfigValue(std::optional<RemoteValue> value) : value_(std::move(value)) {}

  bool HasValue() const { return value_.has_value(); }
  std::int64_t LongValue() const;
  double DoubleValue() const;
  bool BooleanValue() const;
  std::string StringValue() const;

 private:
  std::optional<RemoteValue> value_;
};

}  // namespace hedgerow
