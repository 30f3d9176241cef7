#pragma once
#include <vector>

#include "mission/CoinDisplay.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class Image;
class MenuManager;
class Text;
class Toggle;

// The top bar over the menu panels: player level, coins, energy, mute and the back button.
// Lives one scene.
class TopPanel_ViewPresenter : public Component, public CoinDisplay {
 public:
  static constexpr int kMaxEnergy = 6;  // a full energy bar

  Ref<Text> levelText;
  Ref<Text> coinsText;
  Ref<Image> energyFillImage;
  Ref<GameObject> energyObject;
  Ref<GameObject> backButton;
  std::vector<Ref<GameObject>> rankBars;  // one per level step
  Ref<GameObject> NativeAdObject;
  // The mute toggle, set on the first frame to what is heard: the volume outlives the scene.
  Ref<Toggle> muteToggle;

  void FirstFrame() override;

  // Also called by the shop panels after coins change.
  void Update_Top_Panel();
  void RefreshCoins() override { Update_Top_Panel(); }
  void OnClick_Back();
  void Consume_Energy();
  void Mute(Toggle* muteToggle);

  static void Reflect(TypeBuilder<TopPanel_ViewPresenter>& b);

 private:
  Ref<MenuManager> menuManager;
};

}  // namespace hedgerow
