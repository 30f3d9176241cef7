#pragma once
// Enums that content writes by name ("loop", "directional"): one table per enum serves reading,
// writing and the error message that lists the choices.
#include <array>
#include <string>
#include <utility>

#include "platform/engine/Json.h"

namespace hedgerow {

template <class E, size_t N>
using NameTable = std::array<std::pair<E, const char*>, N>;

template <class E, size_t N>
const char* NameOf(const NameTable<E, N>& table, E v) {
  for (auto& [value, name] : table)
    if (value == v) return name;
  return "?";
}

template <class E, size_t N>
void ReadByName(const NameTable<E, N>& table, const char* what, E& v, const Json& j, LoadContext& c) {
  std::string choices;
  for (auto& [value, name] : table) choices += std::string(choices.empty() ? "" : ", ") + "\"" + name + "\"";
  if (!j.is_string()) c.Fail(std::string("expected a ") + what + ": " + choices);
  std::string s = j.get<std::string>();
  for (auto& [value, name] : table)
    if (s == name) {
      v = value;
      return;
    }
  c.Fail(std::string("unknown ") + what + " \"" + s + "\"; expected " + choices);
}

}  // namespace hedgerow
