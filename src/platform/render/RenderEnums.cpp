#include "platform/render/RenderEnums.h"

#include <array>
#include <utility>

namespace hedgerow {

namespace {

template <class E, size_t N>
using NameTable = std::array<std::pair<E, const char*>, N>;

constexpr NameTable<AmbientMode, 3> kAmbientModes{
    {{AmbientMode::Skybox, "skybox"}, {AmbientMode::Gradient, "gradient"}, {AmbientMode::Flat, "flat"}}};
constexpr NameTable<FogMode, 3> kFogModes{{{FogMode::Linear, "linear"},
                                            {FogMode::Exponential, "exponential"},
                                            {FogMode::ExponentialSquared, "exponentialSquared"}}};
constexpr NameTable<LightType, 3> kLightTypes{
    {{LightType::Directional, "directional"}, {LightType::Point, "point"}, {LightType::Spot, "spot"}}};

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

const char* AmbientModeName(AmbientMode m) { return NameOf(kAmbientModes, m); }
const char* FogModeName(FogMode m) { return NameOf(kFogModes, m); }
const char* LightTypeName(LightType t) { return NameOf(kLightTypes, t); }

void FieldTraits<AmbientMode>::Read(AmbientMode& v, const Json& j, LoadContext& c) {
  ReadByName(kAmbientModes, "ambient mode", v, j, c);
}
void FieldTraits<FogMode>::Read(FogMode& v, const Json& j, LoadContext& c) {
  ReadByName(kFogModes, "fog mode", v, j, c);
}
void FieldTraits<LightType>::Read(LightType& v, const Json& j, LoadContext& c) {
  ReadByName(kLightTypes, "light type", v, j, c);
}

}  // namespace hedgerow
