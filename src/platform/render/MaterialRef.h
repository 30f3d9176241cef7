#pragma once
#include <string>

#include "platform/engine/FieldTraits.h"

namespace hedgerow {

// A material named in content ("Outline"); its properties live in the MaterialCatalogue, which
// makes a material the first time its name is asked for.
struct MaterialRef {
  std::string name;

  bool Empty() const { return name.empty(); }
  bool operator==(const MaterialRef&) const = default;
};

// Written as the material's name, or null for none.
template <>
struct FieldTraits<MaterialRef> {
  static void Hash(StateHasher& h, const MaterialRef& v) { h.AddString(v.name); }
  static std::string_view Bytes(const MaterialRef& v) { return v.name; }
  static bool Same(const MaterialRef& a, const MaterialRef& b) { return a == b; }
  static const char* Name() { return "material"; }
  static void Read(MaterialRef& v, const Json& j, LoadContext& c) {
    if (IsNull(j)) {
      v = {};
      return;
    }
    v.name = ReadText(j, c, "expected a material name");
  }
  static void Write(const MaterialRef& v, Json& out) {
    if (v.Empty())
      WriteNull(out);
    else
      WriteText(out, v.name);
  }
};

}  // namespace hedgerow
