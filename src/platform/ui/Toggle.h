#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ListenerList.h"
#include "platform/ui/Selectable.h"

namespace hedgerow {

// An on/off switch. onValueChanged (bindings, then code handlers) receives the new state, and only
// when the state really changes.
class Toggle : public Selectable {
 public:
  std::vector<Binding> onValueChanged;

  bool IsOn() const { return isOn_; }
  // From code or a bound operation: works whether or not the toggle is usable.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // The player's tap: flips the state when the toggle is usable; returns whether it did.
  bool Click();

  int AddListener(std::function<void(bool)> handler) { return listeners_.Add(std::move(handler)); }
  bool RemoveListener(int id) { return listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t ListenerCount() const { return listeners_.Count(); }

  std::string State() const override;

  static void Reflect(TypeBuilder<Toggle>& b) {
    b.Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Op("SetIsOn", &Toggle::SetIsOn)
        .Op("Click", &Toggle::Click);
  }

 private:
  bool isOn_ = true;
  ListenerList<bool> listeners_;
};

}  // namespace hedgerow
