#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace hedgerow {

bool Button::Click() {
  if (!IsUsable()) return false;
  InvokeBindings(onClick);
  listeners_.Notify();
  return true;
}

std::string Button::Label() const {
  // Depth-first from the button's own object, so its own label comes first.
  for (Text* t : Object().GetComponentsInChildren<Text>())
    if (t->IsVisible()) return t->text;
  return "";
}

std::string Button::State() const {
  std::string label = Label();
  std::string s = label.empty() ? "" : "\"" + label + "\"";
  if (!interactable) s += s.empty() ? "(not interactable)" : " (not interactable)";
  return s;
}

}  // namespace hedgerow
