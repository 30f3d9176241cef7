#pragma once
#include <string>
#include <string_view>

#include "core/SettingsKey.h"

namespace hedgerow {

// A family of settings keys that carry a number: the prefix followed by the number in plain
// decimal ("Gun_Unlocked_" and 3 give Gun_Unlocked_3).
template <class T>
class SettingsKeyFamily {
 public:
  using Value = typename SettingsKey<T>::Value;

  constexpr SettingsKeyFamily(std::string_view keyPrefix, T absentValue) : prefix(keyPrefix), absent(absentValue) {}

  std::string_view prefix;
  T absent;

  std::string Key(int n) const { return std::string(prefix) + std::to_string(n); }
  Value Read(const SettingsStore& store, int n) const { return SettingsKey<T>::ReadKey(store, Key(n), absent); }
  void Write(SettingsStore& store, int n, const Value& value) const { SettingsKey<T>::WriteKey(store, Key(n), value); }
  bool Has(const SettingsStore& store, int n) const { return store.HasKey(Key(n)); }
};

}  // namespace hedgerow
