/*
 * Hands the component's own engine to InstallMissionRules on creation.
 */
#include "mission/MissionRulesInstaller.h"

#include "mission/RegisterMissionRules.h"

namespace hedgerow {

void MissionRulesInstaller::Created() { InstallMissionRules(GetEngine()); }

}  // namespace hedgerow
