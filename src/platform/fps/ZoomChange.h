#pragma once

namespace hedgerow {

// Why the player's zoom just changed (see FpsRules::ZoomChanged).
enum class ZoomChange {
  TapOn,         // a press of the zoom input turned it on
  TapOff,        // a press turned it off
  HoldReleased,  // the input was held past the zoom delay and let go
  Prone,         // moving prone switched it off
};

}  // namespace hedgerow
