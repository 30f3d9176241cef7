#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

// Sits on a loading screen: logs when it opens and closes, and runs the scene's bindings on opening.
class OnEnable_ : public Component {
 public:
  static constexpr const char* kEnabledEvent = "Loading_Screen_Enabled";
  static constexpr const char* kDisabledEvent = "Loading_Screen_Disabled";

  std::vector<Binding> m_MyEvent;

  void Created() override;
  void Activated() override;
  void Deactivated() override;

  static void Reflect(TypeBuilder<OnEnable_>& b) { b.Field("m_MyEvent", &OnEnable_::m_MyEvent); }
};

}  // namespace hedgerow
