/*
 * Makes the player's control panel reachable through static references and sets the state of its
 * buttons. Created registers the object, FirstFrame sets the starting state, and Crouch flips the
 * crouch flag and swaps the button's picture.
 */
#include "player/PlayerControls_ViewPresenter.h"

#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace hedgerow {

void PlayerControls_ViewPresenter::Created() {
  instance = this;
  ControlPanel::Instance = this;
}

Image* PlayerControls_ViewPresenter::ArmorFillImage() const { return armorFillImage.Get(); }
GameObject* PlayerControls_ViewPresenter::PickButton() const { return pickButton.Get(); }
GameObject* PlayerControls_ViewPresenter::GrenadeButton() const { return grenadeButton.Get(); }

void PlayerControls_ViewPresenter::Destroyed() {
  // Clears the reference only while it still points here, so a presenter that has since registered
  // itself is not dropped.
  if (instance.Get() == this) instance.Reset();
}

void PlayerControls_ViewPresenter::FirstFrame() {
  if (pickButton) pickButton->SetActive(false);
  isCrouching = false;
  // The stored grenade count is read once, here; a count of 0 hides the button.
  if (grenadeButton) grenadeButton->SetActive(SettingsKeys::Grenade.Read(GetEngine().Store()) > 0);
}

void PlayerControls_ViewPresenter::Crouch() {
  // The flag flips even when there is no button to redraw. The picture shows the pose the next
  // press leads to: standing while crouched.
  isCrouching = !isCrouching;
  Button* button = crouchButton.Get();
  if (!button) return;
  if (Image* picture = button->GetComponent<Image>()) picture->sprite = isCrouching ? standingSprite : crouchSprite;
}

void PlayerControls_ViewPresenter::Reflect(TypeBuilder<PlayerControls_ViewPresenter>& b) {
  using C = PlayerControls_ViewPresenter;
  b.Field("armorFillImage", &C::armorFillImage)
      .Field("pickButton", &C::pickButton)
      .Field("grenadeButton", &C::grenadeButton)
      .Field("crouchButton", &C::crouchButton)
      .Field("crouchSprite", &C::crouchSprite)
      .Field("standingSprite", &C::standingSprite)
      .Field("isCrouching", &C::isCrouching)
      .Op("Crouch", &C::Crouch);
}

}  // namespace hedgerow
