#pragma once
#include <string>

#include "mission/ControlPanel.h"
#include "platform/engine/Component.h"

namespace hedgerow {

class Button;
class Image;

// The look of the on-foot control panel: the pick-up button (shown by the shot rules when there
// is something to pick up), the grenade button (only with grenades in store) and the crouch
// button's picture. The shot rules reach its objects as a ControlPanel. One scene.
class PlayerControls_ViewPresenter : public Component, public ControlPanel {
 public:
  Ref<Image> armorFillImage;  // the shot rules fill it; its parent is the armour bar
  Ref<GameObject> pickButton;
  Ref<GameObject> grenadeButton;
  Ref<Button> crouchButton;
  std::string crouchSprite;
  std::string standingSprite;
  bool isCrouching = false;

  static inline Ref<PlayerControls_ViewPresenter> instance;  // the latest panel; empty once gone

  // Bound next to InputControl.Crouch: only the button's picture changes.
  void Crouch();

  void Created() override;
  void FirstFrame() override;
  void Destroyed() override;

  Image* ArmorFillImage() const override;
  GameObject* PickButton() const override;
  GameObject* GrenadeButton() const override;

  static void Reflect(TypeBuilder<PlayerControls_ViewPresenter>& b);
};

}  // namespace hedgerow
