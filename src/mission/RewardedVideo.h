#pragma once
#include "platform/engine/Component.h"
#include "platform/services/Event.h"

namespace hedgerow {

struct AdEvent;

// A rewarded-video panel: its buttons ask for a video of one kind, and while the panel is active
// a video watched to the end grants the kind stored under "GetIndex" (0 free coins, 1 double
// coins, 2 revive, 3 grenade). One scene.
class RewardedVideo : public Component {
 public:
  Ref<GameObject> RewardedVideoPanel;  // closed after a reward

  void Activated() override;
  void Deactivated() override;
  void Destroyed() override;

  void OnClick_Revive();
  void OnRewardedClick_Coins();
  void OnRewarded_DoubleCoins();
  void OnCrossClicked();
  void RewardedVideoComplete();
  // The grenade of a rewarded video: to the scene's active grenade panel, or, with none open,
  // to the store under the same limit (any panel shows it when it next opens). Returns whether a
  // grenade was given.
  static bool GiveRewardedGrenade(Engine& engine);

  static void Reflect(TypeBuilder<RewardedVideo>& b);

 private:
  void Unsubscribe();
  void ClosePanel();

  Event<const AdEvent&>::Token completed_ = 0;
};

}  // namespace hedgerow
