#pragma once
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Widget.h"

namespace hedgerow {

// A picture: a sprite by name, a tint, and how much of it is filled (progress bars).
class Image : public Widget {
 public:
  std::string sprite;
  Color color;

  // Always within 0..1, whatever the scene file or the caller gave.
  float FillAmount() const;
  void SetFillAmount(float amount);

  std::string State() const override;

  static void Reflect(TypeBuilder<Image>& b) {
    b.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("fillAmount", &Image::fillAmount_);
  }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace hedgerow
