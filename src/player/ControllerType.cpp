/*
 * Maps ControllerType to and from its text through one shared table, so a name written out is
 * looked up again in the same two entries.
 */
#include "player/ControllerType.h"

#include "platform/engine/Json.h"
#include "platform/engine/NameTable.h"

namespace hedgerow {

namespace {
constexpr NameTable<ControllerType, 2> kControllerTypes{{{ControllerType::Bike, "Bike"}, {ControllerType::Car, "Car"}}};
}

const char* ControllerTypeName(ControllerType t) { return NameOf(kControllerTypes, t); }

void FieldTraits<ControllerType>::Read(ControllerType& v, const Json& j, LoadContext& c) {
  ReadByName(kControllerTypes, "controller type", v, j, c);
}

}  // namespace hedgerow
