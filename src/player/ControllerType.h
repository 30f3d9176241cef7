#pragma once
// Which vehicle a zone offers; scene files write it by name ("Bike", "Car").
#include "platform/engine/FieldTraits.h"

namespace hedgerow {

enum class ControllerType { Bike = 0, Car = 1 };

const char* ControllerTypeName(ControllerType t);

template <>
struct FieldTraits<ControllerType> {
  static constexpr bool kInPlace = true;
  static void Hash(StateHasher& h, const ControllerType& v) { h.AddInt(static_cast<int64_t>(v)); }
  static const char* Name() { return "controller type"; }
  static void Read(ControllerType& v, const Json& j, LoadContext& c);
  static void Write(const ControllerType& v, Json& out) { WriteText(out, ControllerTypeName(v)); }
};

}  // namespace hedgerow
