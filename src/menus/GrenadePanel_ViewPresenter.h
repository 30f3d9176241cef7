#pragma once

#include "mission/GrenadeReward.h"
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hedgerow {

class Engine;

// Buys grenades with coins, up to 10, each dearer than the last, and receives the grenade of a
// rewarded video. Reads the count from the store on every activation; the price factor belongs to
// the panel (one scene): it survives re-activations and starts again when the menu scene loads.
class GrenadePanel_ViewPresenter : public Component, public GrenadeReward {
 public:
  static constexpr int kMaxGrenades = 10;
  static constexpr float kPriceStep = 0.5f;  // added to the factor per grenade bought
  static constexpr const char* kMaxLabel = "MAX GRENADES EQUIPPED";
  static constexpr const char* kPricePrefix = "PRICE : ";
  static constexpr const char* kCounterSuffix = " / 10";

  Ref<Button> btn_grenadeBuy;
  Ref<Text> text_grenadePrice;
  Ref<Text> text_grenadeCounter;
  Ref<Image> grenadeFillImage;
  int grenadePrice = 100;
  // The next grenade costs grenadePriceMultiplier x grenadePrice.
  float grenadePriceMultiplier = 1.0f;

  void Activated() override;

  void Buy_Grenade();
  // The rewarded-video grenade: one more, unless 10 are already stored. The price factor stays.
  void Give_1_Grenade() override;

  int GrenadeAmount() const { return grenadeAmount; }

  static void Reflect(TypeBuilder<GrenadePanel_ViewPresenter>& b);

 private:
  float Price() const { return grenadePriceMultiplier * static_cast<float>(grenadePrice); }
  void ShowPrice();
  void ShowCount();

  int grenadeAmount = 0;
};

}  // namespace hedgerow
