/*
 * Builds object and component arguments and turns an argument's kind or value into text. The two
 * factories stand here because the header only forward-declares the types they point to.
 */
#include "platform/engine/Arg.h"

#include "platform/engine/GameObject.h"

namespace hedgerow {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "nothing";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Bool:
      return "a bool";
    case ArgKind::Float:
      return "a float";
    case ArgKind::String:
      return "a string";
    case ArgKind::Object:
      return "an object";
    case ArgKind::Component:
      return "a component";
  }
  return "nothing";
}

Arg Arg::Object(GameObject* o) {
  Arg a;
  a.kind = ArgKind::Object;
  a.object = o;
  return a;
}

Arg Arg::Of(Component* c) {
  Arg a;
  a.kind = ArgKind::Component;
  a.component = c;
  return a;
}

std::string Arg::ToString() const {
  switch (kind) {
    case ArgKind::None:
      return "";
    case ArgKind::Int:
      return std::to_string(i);
    case ArgKind::Bool:
      return b ? "true" : "false";
    case ArgKind::Float: {
      // std::to_string writes six decimals: 1.5 arrives as "1.500000" and leaves as "1.5", while 2
      // passes through "2." and ends as "2". A value as small as 0.0000001 comes out as "0".
      std::string t = std::to_string(f);
      while (t.size() > 1 && t.back() == '0') t.pop_back();
      if (!t.empty() && t.back() == '.') t.pop_back();
      return t;
    }
    case ArgKind::String:
      return s;
    case ArgKind::Object:
      // An empty reference gives "null", whereas an argument of kind None gives an empty text.
      return object ? std::string("@").append(object->Path()) : "null";
    case ArgKind::Component:
      return component ? std::string("@").append(ComponentPath(component.Get())) : "null";
  }
  return "";
}

}  // namespace hedgerow
