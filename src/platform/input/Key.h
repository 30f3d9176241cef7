#pragma once
#include <optional>
#include <string_view>

namespace hedgerow {

// Keys of a keyboard or a device. A phone's back key arrives as Escape.
enum class Key {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count,
  Back = Escape,
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

// The enumerator's name ("Escape" for Back too).
const char* KeyName(Key key);
// By enumerator name, any case; "Back" is Escape. Empty for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace hedgerow
