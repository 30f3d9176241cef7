#include "platform/animation/AnimationEnums.h"

#include <array>
#include <utility>

namespace hedgerow {

namespace {

template <class E, size_t N>
using NameTable = std::array<std::pair<E, const char*>, N>;

constexpr NameTable<WrapMode, 4> kWrapModes{{{WrapMode::Once, "once"},
                                              {WrapMode::Loop, "loop"},
                                              {WrapMode::Clamp, "clamp"},
                                              {WrapMode::ClampForever, "clampForever"}}};
constexpr NameTable<AnimatorConditionMode, 6> kConditionModes{{{AnimatorConditionMode::If, "if"},
                                                               {AnimatorConditionMode::IfNot, "ifNot"},
                                                               {AnimatorConditionMode::Greater, "greater"},
                                                               {AnimatorConditionMode::Less, "less"},
                                                               {AnimatorConditionMode::Equals, "equals"},
                                                               {AnimatorConditionMode::NotEqual, "notEqual"}}};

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

}  // namespace

const char* WrapModeName(WrapMode m) { return NameOf(kWrapModes, m); }
const char* AnimatorConditionModeName(AnimatorConditionMode m) { return NameOf(kConditionModes, m); }

void FieldTraits<WrapMode>::Read(WrapMode& v, const Json& j, LoadContext& c) {
  ReadByName(kWrapModes, "wrap mode", v, j, c);
}
void FieldTraits<AnimatorConditionMode>::Read(AnimatorConditionMode& v, const Json& j, LoadContext& c) {
  ReadByName(kConditionModes, "condition mode", v, j, c);
}

}  // namespace hedgerow
