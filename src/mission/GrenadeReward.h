#pragma once

namespace hedgerow {

// A screen that hands out the grenade of a rewarded video (the grenade panel). The rewarded-video
// panel gives it to the active one in the scene, or stores it itself when none is open. One scene.
class GrenadeReward {
 public:
  virtual ~GrenadeReward() = default;
  virtual void Give_1_Grenade() = 0;
};

}  // namespace hedgerow
