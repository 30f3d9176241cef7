#pragma once

namespace hedgerow {

class Registry;

// Makes the mission HUD's components (SceneUIManager, RewardedVideo) known to scene files.
void RegisterMissionHudComponents(Registry& registry);

// Puts the HUD's class-wide values back to their program-start values: the instance reference
// and the facade's reward listeners it sets. For tests, and for a fresh run inside one process.
void ResetMissionHudStatics();

}  // namespace hedgerow
