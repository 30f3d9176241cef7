#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/store/SettingsStore.h"

namespace hedgerow {

// One key of the settings store: its spelling and what it reads as while absent.
// T is int, float or std::string_view; texts are read and written as std::string.
template <class T>
class SettingsKey {
  static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string_view>);

 public:
  using Value = std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>;

  constexpr SettingsKey(std::string_view keyName, T absentValue) : name(keyName), absent(absentValue) {}

  std::string_view name;
  T absent;

  std::string Key() const { return std::string(name); }
  Value Read(const SettingsStore& store) const { return ReadKey(store, Key(), absent); }
  void Write(SettingsStore& store, const Value& value) const { WriteKey(store, Key(), value); }
  bool Has(const SettingsStore& store) const { return store.HasKey(Key()); }

  // Shared with the numbered families of keys.
  static Value ReadKey(const SettingsStore& store, const std::string& key, T absentValue) {
    if constexpr (std::is_same_v<T, int>)
      return store.GetInt(key, absentValue);
    else if constexpr (std::is_same_v<T, float>)
      return store.GetFloat(key, absentValue);
    else
      return store.GetString(key, std::string(absentValue));
  }
  static void WriteKey(SettingsStore& store, const std::string& key, const Value& value) {
    if constexpr (std::is_same_v<T, int>)
      store.SetInt(key, value);
    else if constexpr (std::is_same_v<T, float>)
      store.SetFloat(key, value);
    else
      store.SetString(key, value);
  }
};

}  // namespace hedgerow
