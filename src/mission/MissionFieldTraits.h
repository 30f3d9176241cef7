#pragma once
// Field types of the mission's components that the runtime does not read by itself.
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace hedgerow {

// A list of flags ([true, false, ...]); std::vector<bool> hands out proxies, not bool&.
template <>
struct FieldTraits<std::vector<bool>> {
  static void Hash(StateHasher& h, const std::vector<bool>& v) {
    h.AddWord(v.size());
    uint64_t word = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      word |= static_cast<uint64_t>(v[i]) << (i % 64);
      if (i % 64 == 63 || i + 1 == v.size()) {
        h.AddWord(word);
        word = 0;
      }
    }
  }
  static bool Same(const std::vector<bool>& a, const std::vector<bool>& b) { return a == b; }
  static const char* Name() { return "list of bool"; }
  static void Read(std::vector<bool>& v, const Json& j, LoadContext& c) {
    std::vector<bool> out(ReadListSize(j, c));
    for (size_t i = 0; i < out.size(); ++i) {
      PointerScope scope(c, std::to_string(i));
      bool flag = false;
      FieldTraits<bool>::Read(flag, ListItem(j, i), c);
      out[i] = flag;
    }
    v = std::move(out);
  }
  static void Write(const std::vector<bool>& v, Json& out) {
    WriteEmptyList(out);
    for (bool flag : v) WriteBool(AppendItem(out), flag);
  }
};

}  // namespace hedgerow
