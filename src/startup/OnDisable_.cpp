#include "startup/OnDisable_.h"

namespace hedgerow {

void OnDisable_::Deactivated() {
  // A copy: a bound operation may change the list.
  auto bindings = m_MyEvent;
  for (auto& binding : bindings) binding.Invoke();
}

}  // namespace hedgerow
