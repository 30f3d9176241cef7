/*
 * Converts an optional remote value to the type the caller asks for. The number and bool readers
 * test the held alternative in turn and treat what is left as text, so a new alternative in
 * RemoteValue needs its own branch before the final std::get, which would otherwise throw.
 */
#include "core/ConfigValue.h"

#include <charconv>
#include <cmath>

namespace hedgerow {

namespace {
// Beyond this a double has no 64-bit integer counterpart.
constexpr double kLongLimit = 9.2e18;

template <class N>
std::optional<N> Parse(const std::string& s) {
  N n{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // The whole text must be a number: "12abc", " 12" and "" all give nullopt, which the callers
  // turn into 0.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}
}  // namespace

std::int64_t ConfigValue::LongValue() const {
  if (!value_) return 0;
  if (auto* n = std::get_if<std::int64_t>(&*value_)) return *n;
  // Casting a double outside the 64-bit range is undefined, so NaN, infinities and huge values
  // give 0. Others lose their fraction: 2.9 gives 2, yet the text "2.9" gives 0 because the
  // integer parse stops at the dot.
  if (auto* d = std::get_if<double>(&*value_))
    return std::isfinite(*d) && std::fabs(*d) < kLongLimit ? static_cast<std::int64_t>(*d) : 0;
  if (auto* b = std::get_if<bool>(&*value_)) return *b ? 1 : 0;
  return Parse<std::int64_t>(std::get<std::string>(*value_)).value_or(0);
}

double ConfigValue::DoubleValue() const {
  if (!value_) return 0;
  if (auto* n = std::get_if<std::int64_t>(&*value_)) return static_cast<double>(*n);
  if (auto* d = std::get_if<double>(&*value_)) return *d;
  if (auto* b = std::get_if<bool>(&*value_)) return *b ? 1 : 0;
  return Parse<double>(std::get<std::string>(*value_)).value_or(0);
}

bool ConfigValue::BooleanValue() const {
  if (!value_) return false;
  if (auto* n = std::get_if<std::int64_t>(&*value_)) return *n != 0;
  if (auto* d = std::get_if<double>(&*value_)) return *d != 0;
  if (auto* b = std::get_if<bool>(&*value_)) return *b;
  const std::string& s = std::get<std::string>(*value_);
  // Text must match exactly: "TRUE" and "2" read as false, although the integer 2 reads as true.
  return s == "true" || s == "1";
}

std::string ConfigValue::StringValue() const { return value_ ? RemoteConfigService::ToText(*value_) : std::string(); }

}  // namespace hedgerow
