#pragma once
// Choices that content writes by name ("loop", "ifNot" ...) rather than by number.
#include "platform/engine/FieldTraits.h"

namespace hedgerow {

// What a clip does at its end (or at its start, played backwards):
//  once: stops and rewinds; loop: starts over; clamp: stops and holds the last frame;
//  clampForever: holds the last frame and keeps playing.
enum class WrapMode { Once, Loop, Clamp, ClampForever };

// How an animator transition tests a parameter: if / ifNot for bools and triggers, greater / less
// for numbers, equals / notEqual for integers.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

const char* WrapModeName(WrapMode m);
const char* AnimatorConditionModeName(AnimatorConditionMode m);

template <>
struct FieldTraits<WrapMode> {
  static constexpr bool kInPlace = true;
  static void Hash(StateHasher& h, const WrapMode& v) { h.AddInt(static_cast<int64_t>(v)); }
  static const char* Name() { return "wrap mode"; }
  static void Read(WrapMode& v, const Json& j, LoadContext& c);
  static void Write(const WrapMode& v, Json& out) { WriteText(out, WrapModeName(v)); }
};

template <>
struct FieldTraits<AnimatorConditionMode> {
  static constexpr bool kInPlace = true;
  static void Hash(StateHasher& h, const AnimatorConditionMode& v) { h.AddInt(static_cast<int64_t>(v)); }
  static const char* Name() { return "condition mode"; }
  static void Read(AnimatorConditionMode& v, const Json& j, LoadContext& c);
  static void Write(const AnimatorConditionMode& v, Json& out) { WriteText(out, AnimatorConditionModeName(v)); }
};

}  // namespace hedgerow
