#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class Text;

// The classic gun screen: one gun model and stats panel shown at a time, a buy button while
// the gun is not owned and a play button once it is. Ownership is persistent under "gun0" to
// "gun3" and the price is paid from "totalCoins"; fields live one scene.
class GunsSelection : public Component {
 public:
  static inline Ref<GunsSelection> instance;  // process-wide; reads empty once its scene is gone

  // Gun keys exist for four guns; stepping left from the first one lands on this index.
  static constexpr int kGunKeys = 4;
  static constexpr int kLeftWrapGun = kGunKeys - 1;
  static constexpr const char* kGameplayScene = "GamePlay";

  std::vector<Ref<GameObject>> guns;  // one model per gun
  int i = 0;                          // the gun shown
  Ref<GameObject> buyButton;
  Ref<Text> amountText;  // price label
  Ref<GameObject> playButton;
  std::vector<int> gunsPrice;             // coins, by gun
  std::vector<Ref<GameObject>> gunSpecs;  // one stats panel per gun
  std::vector<std::string> gunsNames;
  Ref<Text> gunsNameText;

  void FirstFrame() override;
  void Frame() override;

  void LeftPress();
  void RightPress();
  void BuyGun();
  void Play();
  void CheckGun();

  static void Reflect(TypeBuilder<GunsSelection>& b);

 private:
  void ShowButtons(int gun);
  void Show(int gun);
  bool Owned(int gun);
  void ButtonSound();

  int loggedGun_ = -1;  // the index last written to the log
};

}  // namespace hedgerow
