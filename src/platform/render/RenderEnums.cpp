/*
 * Pairs each value of the render enums with its word in content, one table per enum. The name
 * functions, which Write uses, and the Read functions share these tables, so the two directions
 * cannot drift apart.
 */
#include "platform/render/RenderEnums.h"

#include "platform/engine/NameTable.h"

namespace hedgerow {

namespace {

// The row count is part of the table's type, so a new enum value needs both a row and a higher
// count.
constexpr NameTable<AmbientMode, 3> kAmbientModes{
    {{AmbientMode::Skybox, "skybox"}, {AmbientMode::Gradient, "gradient"}, {AmbientMode::Flat, "flat"}}};
constexpr NameTable<FogMode, 3> kFogModes{{{FogMode::Linear, "linear"},
                                           {FogMode::Exponential, "exponential"},
                                           {FogMode::ExponentialSquared, "exponentialSquared"}}};
constexpr NameTable<LightType, 3> kLightTypes{
    {{LightType::Directional, "directional"}, {LightType::Point, "point"}, {LightType::Spot, "spot"}}};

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
