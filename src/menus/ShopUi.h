#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hedgerow {

// Widget writes shared by the shop screens. A reference the scene left empty is skipped.
class ShopUi {
 public:
  static void SetShown(const Ref<GameObject>& object, bool shown);
  // Shows or hides the label's whole object, as the price labels are hidden.
  static void SetShown(const Ref<Text>& label, bool shown);
  static void SetText(const Ref<Text>& label, const std::string& text);
  static void SetUsable(const Ref<Button>& button, bool usable);
  static void SetFill(const Ref<Image>& image, float amount);
  // The picture of a button is the image on the button's own object.
  static void SetPicture(const Ref<Button>& button, const std::string& sprite);
  // Shortest decimal form: whole values without decimals ("150"), others as they are ("112.5").
  static std::string Number(float value);
};

}  // namespace hedgerow
