#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

// Runs the scene's bindings whenever its object is deactivated.
class OnDisable_ : public Component {
 public:
  std::vector<Binding> m_MyEvent;

  void Deactivated() override;

  static void Reflect(TypeBuilder<OnDisable_>& b) { b.Field("m_MyEvent", &OnDisable_::m_MyEvent); }
};

}  // namespace hedgerow
