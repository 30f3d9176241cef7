/*
 * Keeps a number within a range and announces real changes. Setters go through Apply, range and
 * rounding changes through Reshape; both store what Constrain returns and compare it with the
 * value before.
 */
#include "platform/ui/Slider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace hedgerow {

float Slider::Constrain(float v) const {
  // Bounds given in reverse are swapped, since std::clamp needs lo <= hi.
  float lo = std::min(minValue_, maxValue_);
  float hi = std::max(minValue_, maxValue_);
  if (wholeNumbers_) {
    // Rounding the bounds too keeps the result whole: with 0.4..2.6, 2.7 gives 3 instead of 2.6.
    lo = std::round(lo);
    hi = std::round(hi);
    v = std::round(v);
  }
  if (std::isnan(v)) return lo;
  return std::clamp(v, lo, hi);
}

void Slider::Apply(float value, bool notify) {
  if (std::isnan(value)) return;
  const float before = Value();
  value_ = Constrain(value);
  if (notify && value_ != before) Announce();
}

void Slider::Announce() {
  // Copied so that handlers get the same value as the bindings, even if a binding sets the slider
  // again.
  const float v = value_;
  InvokeBindings(onValueChanged, Arg::Float(v));
  listeners_.Notify(v);
}

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

bool Slider::Slide(float value) {
  if (!IsUsable()) return false;
  SetValue(value);
  return true;
}

void Slider::Reshape(float minValue, float maxValue, bool whole) {
  // Read under the old limits, before they are overwritten.
  const float before = Value();
  minValue_ = minValue;
  maxValue_ = maxValue;
  wholeNumbers_ = whole;
  value_ = Constrain(before);
  if (value_ != before) Announce();
}

void Slider::SetMinValue(float v) { Reshape(v, maxValue_, wholeNumbers_); }
void Slider::SetMaxValue(float v) { Reshape(minValue_, v, wholeNumbers_); }
void Slider::SetWholeNumbers(bool whole) { Reshape(minValue_, maxValue_, whole); }

float Slider::NormalizedValue() const {
  if (maxValue_ == minValue_) return 0.0f;
  // Works for a reversed range too: 10..0 at 2.5 gives 0.75.
  return std::clamp((Value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

// A scene file writes the fields directly; settle the stored value once, silently.
void Slider::Created() { value_ = Value(); }

std::string Slider::State() const {
  return fmt::format("{:g} [{:g}..{:g}]{}", Value(), minValue_, maxValue_, interactable ? "" : " (not interactable)");
}

}  // namespace hedgerow
