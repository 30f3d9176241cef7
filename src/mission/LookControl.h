#pragma once

namespace hedgerow {

// The player's look as the mission controller's zoom uses it; the controller reaches it as the
// component it holds in `smoothMouseLook`. One scene.
class LookControl {
 public:
  virtual ~LookControl() = default;
  virtual void SetLookSensitivity(float x, float y) = 0;
};

}  // namespace hedgerow
