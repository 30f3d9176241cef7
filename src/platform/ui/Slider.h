#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ListenerList.h"
#include "platform/ui/Selectable.h"

namespace hedgerow {

// A value between a minimum and a maximum, optionally whole numbers only. onValueChanged (bindings,
// then code handlers) receives the new value, and only when the value really changes.
class Slider : public Selectable {
 public:
  std::vector<Binding> onValueChanged;

  // Always within the range and whole when asked to be, whatever the scene file gave.
  float Value() const { return Constrain(value_); }
  // From code or a bound operation: works whether or not the slider is usable.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The player's drag: sets the value when the slider is usable; returns whether it did.
  bool Slide(float value);

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  // Changing the range or the rounding moves the value into it when needed, announced as a change.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);
  // Position of the value within the range, 0..1 (0 when the range is empty).
  float NormalizedValue() const;

  int AddListener(std::function<void(float)> handler) { return listeners_.Add(std::move(handler)); }
  bool RemoveListener(int id) { return listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t ListenerCount() const { return listeners_.Count(); }

  void Created() override;
  std::string State() const override;

  static void Reflect(TypeBuilder<Slider>& b) {
    b.Base<Selectable>()
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::SetValue)
        .Op("Slide", &Slider::Slide);
  }

 private:
  float Constrain(float v) const;
  void Apply(float value, bool notify);
  // A new range or rounding moves the value into it, and that move is announced like any other.
  void Reshape(float minValue, float maxValue, bool whole);
  void Announce();

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  ListenerList<float> listeners_;
};

}  // namespace hedgerow
