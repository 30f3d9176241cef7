#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ListenerList.h"
#include "platform/ui/Widget.h"

namespace hedgerow {

// Press-and-release control (hold-to-fire and the like). Answers only while visible: a disabled or
// hidden trigger neither goes down nor comes up, and one that is hidden or disabled while held
// loses the press without an up event, as a real pointer would.
class EventTrigger : public Widget {
 public:
  std::vector<Binding> onPointerDown;
  std::vector<Binding> onPointerUp;

  // Returns whether the press (or release) happened; a second Press while held does nothing.
  bool Press();
  bool Release();
  bool IsPressed() const { return pressed_; }

  int AddPointerDownListener(std::function<void()> handler) { return down_.Add(std::move(handler)); }
  int AddPointerUpListener(std::function<void()> handler) { return up_.Add(std::move(handler)); }
  bool RemovePointerDownListener(int id) { return down_.Remove(id); }
  bool RemovePointerUpListener(int id) { return up_.Remove(id); }
  void RemoveAllListeners() {
    down_.Clear();
    up_.Clear();
  }

  void Deactivated() override { pressed_ = false; }
  std::string State() const override { return pressed_ ? "pressed" : ""; }

  static void Reflect(TypeBuilder<EventTrigger>& b) {
    b.Field("onPointerDown", &EventTrigger::onPointerDown)
        .Field("onPointerUp", &EventTrigger::onPointerUp)
        .Op("Press", &EventTrigger::Press)
        .Op("Release", &EventTrigger::Release);
  }

 private:
  bool pressed_ = false;
  ListenerList<> down_;
  ListenerList<> up_;
};

}  // namespace hedgerow
