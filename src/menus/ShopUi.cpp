/*
 * Wraps single widget writes in an empty-reference test, so shop screens can update optional
 * widgets without checking each one. The functions hold no state and can be called in any order.
 */
#include "menus/ShopUi.h"

#include <fmt/format.h>

namespace hedgerow {

void ShopUi::SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void ShopUi::SetShown(const Ref<Text>& label, bool shown) {
  if (label) label->Object().SetActive(shown);
}

void ShopUi::SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void ShopUi::SetUsable(const Ref<Button>& button, bool usable) {
  if (button) button->interactable = usable;
}

void ShopUi::SetFill(const Ref<Image>& image, float amount) {
  if (image) image->SetFillAmount(amount);
}

// The image is looked up on the button's own object, not its children; without one there, the call
// changes nothing.
void ShopUi::SetPicture(const Ref<Button>& button, const std::string& sprite) {
  if (!button) return;
  if (Image* picture = button->Object().GetComponent<Image>()) picture->sprite = sprite;
}

std::string ShopUi::Number(float value) { return fmt::format("{}", value); }

}  // namespace hedgerow
