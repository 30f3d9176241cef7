#pragma once

namespace hedgerow {

// Puts every class-wide value of core back to its program-start value: Constants, the pending
// reward kind, the consent value, the instance references, the reward peers, the store host and
// RemoteValues. For tests, and for a fresh run inside one process. The attached engine stays
// attached (it detaches itself when destroyed).
void ResetCoreStatics();

}  // namespace hedgerow
