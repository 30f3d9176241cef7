#include "startup/OnEnable_.h"

#include "core/CoreRuntime.h"
#include "core/CustomAnalytics.h"

namespace hedgerow {

// The analytics facade works through the attached engine.
void OnEnable_::Created() { CoreRuntime::Attach(GetEngine()); }

void OnEnable_::Activated() {
  CustomAnalytics::logDesignEvent(kEnabledEvent);
  auto bindings = m_MyEvent;
  for (auto& binding : bindings) binding.Invoke();
}

void OnEnable_::Deactivated() { CustomAnalytics::logDesignEvent(kDisabledEvent); }

}  // namespace hedgerow
