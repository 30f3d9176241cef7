/*
 * Collects the visible widgets by walking the scene's objects, and builds the other queries on
 * that list: descriptions, usable buttons and a button lookup. Each query walks the scene afresh
 * and keeps nothing between calls.
 */
#include "platform/ui/UiQuery.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace hedgerow {

std::vector<Widget*> UiQuery::VisibleWidgets() const {
  std::vector<Widget*> out;
  engine_.VisitObjects(
      [&](GameObject& o) {
        for (Widget* w : o.GetComponents<Widget>())
          if (w->IsVisible()) out.push_back(w);
      },
      false);
  return out;
}

std::vector<std::string> UiQuery::Describe() const {
  std::vector<std::string> lines;
  for (Widget* w : VisibleWidgets()) lines.push_back(w->Describe());
  return lines;
}

std::vector<Button*> UiQuery::UsableButtons() const {
  std::vector<Button*> out;
  for (Widget* w : VisibleWidgets())
    if (auto* b = dynamic_cast<Button*>(w); b && b->IsUsable()) out.push_back(b);
  return out;
}

Button* UiQuery::FindButton(const std::string& key) const {
  Button* fallback = nullptr;
  for (Widget* w : VisibleWidgets()) {
    auto* b = dynamic_cast<Button*>(w);
    if (!b) continue;
    if (b->Object().Path() != key && b->Object().Name() != key && b->Label() != key) continue;
    if (b->IsUsable()) return b;
    // The first unusable match is only remembered, and the search goes on because a usable one may
    // follow.
    if (!fallback) fallback = b;
  }
  return fallback;
}

}  // namespace hedgerow
