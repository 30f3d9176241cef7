#pragma once

namespace hedgerow {

// A coin balance on screen (the menu's top bar, the main menu's label), read again when a
// rewarded video pays coins. The rewarded-video panel refreshes every active one in the scene.
// One scene.
class CoinDisplay {
 public:
  virtual ~CoinDisplay() = default;
  virtual void RefreshCoins() = 0;
};

}  // namespace hedgerow
