#include "platform/ui/Image.h"

#include <fmt/format.h>

#include <cmath>

namespace hedgerow {

// Clamped on read too, because a scene file writes the field directly.
float Image::FillAmount() const { return std::isnan(fillAmount_) ? 0.0f : Clamp01(fillAmount_); }

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) return;
  fillAmount_ = Clamp01(amount);
}

std::string Image::State() const {
  std::string s = sprite.empty() ? "(no sprite)" : sprite;
  if (FillAmount() < 1.0f) s += fmt::format(" fill {:g}", FillAmount());
  return s;
}

}  // namespace hedgerow
