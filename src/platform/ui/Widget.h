#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

// Base of the interface widgets. A widget is visible while its object is active in the hierarchy
// and the component is enabled; the component's enabled flag is the widget's own visibility.
// Lives as long as its object (one scene).
class Widget : public Component {
 public:
  bool IsVisible() const;
  // One line for listings of the visible interface: path, kind and state.
  std::string Describe() const;
  // The widget's state in a few words, e.g. the text of a label or a slider's value.
  virtual std::string State() const = 0;

 protected:
  // Calls the scene's bindings of one signal. `value` (a toggle's state, a slider's value) goes to
  // the bindings that name no argument of their own and whose operation takes one.
  void InvokeBindings(const std::vector<Binding>& bindings, const Arg& value = {}) const;
};

}  // namespace hedgerow
