/*
 * Translates between key enumerators and their names through one table indexed by enumerator
 * value. KeyName reads it directly; KeyFromName searches it from the front, ignoring case.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>

namespace hedgerow {

namespace {

// In enumerator order.
constexpr std::array<const char*, kKeyCount> kNames = {
    "None",      "Backspace", "Tab",        "Return",      "Escape",
    "Space",     "Alpha0",    "Alpha1",     "Alpha2",      "Alpha3",
    "Alpha4",    "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",    "A",         "B",          "C",           "D",
    "E",         "F",         "G",          "H",           "I",
    "J",         "K",         "L",          "M",           "N",
    "O",         "P",         "Q",          "R",           "S",
    "T",         "U",         "V",          "W",           "X",
    "Y",         "Z",         "UpArrow",    "DownArrow",   "RightArrow",
    "LeftArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",  "F1",         "F2",          "F3",
    "F4",        "F5",        "F6",         "F7",          "F8",
    "F9",        "F10",       "F11",        "F12",
};
// Too few names would leave null pointers at the end of the array, which this catches. It does not
// notice swapped names, so a new key must go at the same position in both lists.
static_assert(kNames[kKeyCount - 1] != nullptr, "a key without a name");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

const char* KeyName(Key key) {
  int i = static_cast<int>(key);
  // Key::Count and values cast from outside the range also give "None".
  return i >= 0 && i < kKeyCount ? kNames[i] : "None";
}

std::optional<Key> KeyFromName(std::string_view name) {
  // Back shares Escape's value and has no table entry, so it needs its own test.
  if (SameIgnoringCase(name, "Back")) return Key::Back;
  // Starts at 1 so that "None" counts as unknown.
  for (int i = 1; i < kKeyCount; ++i)
    if (SameIgnoringCase(name, kNames[i])) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace hedgerow
