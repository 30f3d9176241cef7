/*
 * Ties the animation enums to the words that content uses for them. One table per enum serves both
 * directions: the field traits read a value through it, and their Write function gets its text
 * from the name functions here, so the two cannot drift apart.
 */
#include "platform/animation/AnimationEnums.h"

#include "platform/engine/NameTable.h"

namespace hedgerow {

namespace {

// A new enumerator needs an entry here and a larger count in the table type. Changing a word
// changes what is accepted on reading as well as what is written.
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
