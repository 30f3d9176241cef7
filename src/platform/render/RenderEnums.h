/*
 * Defines the render enums and the traits that let them serve as reflected fields. They are
 * written and read as words but hashed as integers. Write goes through the name functions, and
 * Read is defined beside the name tables in the source file.
 */
#pragma once
// Choices that content writes by name ("directional", "gradient" ...) rather than by number.
#include "platform/engine/FieldTraits.h"

namespace hedgerow {

// Hashing uses the underlying number, so reordering these values changes state hashes even though
// the written words stay the same.
enum class AmbientMode { Skybox, Gradient, Flat };  // gradient: sky, equator and ground colours
enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class LightType { Directional, Point, Spot };

// Declared ahead of the traits because their inline Write functions call them.
const char* AmbientModeName(AmbientMode m);
const char* FogModeName(FogMode m);
const char* LightTypeName(LightType t);

template <>
struct FieldTraits<AmbientMode> {
  static constexpr bool kInPlace = true;
  static void Hash(StateHasher& h, const AmbientMode& v) { h.AddInt(static_cast<int64_t>(v)); }
  static const char* Name() { return "ambient mode"; }
  static void Read(AmbientMode& v, const Json& j, LoadContext& c);
  static void Write(const AmbientMode& v, Json& out) { WriteText(out, AmbientModeName(v)); }
};

template <>
struct FieldTraits<FogMode> {
  static constexpr bool kInPlace = true;
  static void Hash(StateHasher& h, const FogMode& v) { h.AddInt(static_cast<int64_t>(v)); }
  static const char* Name() { return "fog mode"; }
  static void Read(FogMode& v, const Json& j, LoadContext& c);
  static void Write(const FogMode& v, Json& out) { WriteText(out, FogModeName(v)); }
};

template <>
struct FieldTraits<LightType> {
  static constexpr bool kInPlace = true;
  static void Hash(StateHasher& h, const LightType& v) { h.AddInt(static_cast<int64_t>(v)); }
  static const char* Name() { return "light type"; }
  static void Read(LightType& v, const Json& j, LoadContext& c);
  static void Write(const LightType& v, Json& out) { WriteText(out, LightTypeName(v)); }
};

}  // namespace hedgerow
