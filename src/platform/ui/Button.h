#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ListenerList.h"
#include "platform/ui/Selectable.h"

namespace hedgerow {

// A push button: the scene's onClick bindings, then the handlers added by code, run once per click.
class Button : public Selectable {
 public:
  std::vector<Binding> onClick;

  // The player's tap. Does nothing and returns false unless the button is usable (object active in
  // the hierarchy, component enabled, interactable).
  bool Click();

  // Returns an id for RemoveListener.
  int AddListener(std::function<void()> handler) { return listeners_.Add(std::move(handler)); }
  bool RemoveListener(int id) { return listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t ListenerCount() const { return listeners_.Count(); }

  // The text shown on the button: its own or its first visible child label; empty when none.
  std::string Label() const;
  std::string State() const override;

  static void Reflect(TypeBuilder<Button>& b) {
    b.Base<Selectable>().Field("onClick", &Button::onClick).Op("Click", &Button::Click);
  }

 private:
  ListenerList<> listeners_;
};

}  // namespace hedgerow
