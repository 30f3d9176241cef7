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
  static const char* Name() { return "material"; }
  static void Read(MaterialRef& v, const Json& j, LoadContext& c) {
    if (j.is_null()) {
      v = {};
      return;
    }
    if (!j.is_string()) c.Fail("expected a material name");
    v.name = j.get<std::string>();
  }
  static Json Write(const MaterialRef& v) {
    if (v.Empty()) return nullptr;
    return v.name;
  }
};

}  // namespace hedgerow
