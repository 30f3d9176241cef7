#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace hedgerow {

// A 64-bit hash of values taken in a canonical form, so the same values give the same hash on
// every machine: numbers by their bit patterns (little-endian words, -0 as 0, one NaN), strings
// by length and bytes, JSON objects in key order.
class StateHasher {
 public:
  void AddWord(uint64_t word) {
    h_ = (h_ ^ word) * 0x9E3779B97F4A7C15ull;
    h_ ^= h_ >> 29;
  }
  void AddBool(bool b) { AddWord(b ? 1u : 0u); }
  void AddInt(int64_t i) { AddWord(static_cast<uint64_t>(i)); }
  void AddDouble(double d);
  void AddFloat(float f);
  void AddString(std::string_view s);
  void AddJson(const nlohmann::json& j);
  uint64_t Value() const;

 private:
  uint64_t h_ = 0x243F6A8885A308D3ull;
};

}  // namespace hedgerow
