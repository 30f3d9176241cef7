#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// The rocket-launcher controller: launches one rocket at a time from `launchPoint` along its
// forward (the aim), at most one every `reloadTime` seconds of game time, and shows or hides its
// crosshair. The rocket credits the player when the launcher is under one. One scene.
class RocketLauncher : public Component {
 public:
  TemplateRef rocket;           // carries a Rocket (and usually an Explosive)
  Ref<GameObject> launchPoint;  // this object when empty
  Ref<GameObject> crosshair;
  float launchSpeed = 40.0f;
  float reloadTime = 1.0f;
  AudioClip launchSound;
  int rocketsLaunched = 0;
  double lastLaunchTime = -1000.0;

  // Launches a rocket; null when it is not ready or has no template.
  GameObject* LaunchRocket();
  void ShowCrosshair(bool show);
  bool CrosshairShown() const;
  bool Ready() const;

  static void Reflect(TypeBuilder<RocketLauncher>& b);
};

}  // namespace hedgerow
