#pragma once
#include <string>
#include <vector>

namespace hedgerow {

class Engine;
class Widget;
class Button;

// Reads the interface of the running scene the way a player sees it: only visible widgets.
// Used by the runner to print the screen and to find what a command presses.
class UiQuery {
 public:
  explicit UiQuery(const Engine& engine) : engine_(engine) {}

  // In scene order (depth first, components in the order they were added).
  std::vector<Widget*> VisibleWidgets() const;
  // One line per visible widget: path, kind and state.
  std::vector<std::string> Describe() const;
  std::vector<Button*> UsableButtons() const;
  // A visible button whose path, object name or label equals `key`; a usable one wins over one
  // that is not. nullptr when none is visible.
  Button* FindButton(const std::string& key) const;

 private:
  const Engine& engine_;
};

}  // namespace hedgerow
