#pragma once
// Field types of the mission's components that the runtime does not read by itself.
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace hedgerow {

// A list of flags ([true, false, ...]); std::vector<bool> hands out proxies, not bool&.
template <>
struct FieldTraits<std::vector<bool>> {
  static const char* Name() { return "list of bool"; }
  static void Read(std::vector<bool>& v, const Json& j, LoadContext& c) {
    if (!j.is_array()) c.Fail("expected a list");
    std::vector<bool> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PointerScope scope(c, std::to_string(i));
      bool flag = false;
      FieldTraits<bool>::Read(flag, j[i], c);
      out[i] = flag;
    }
    v = std::move(out);
  }
  static Json Write(const std::vector<bool>& v) {
    Json out = Json::array();
    for (bool flag : v) out.push_back(flag);
    return out;
  }
};

}  // namespace hedgerow
