#pragma once

namespace hedgerow {

class Engine;
class Registry;

// Makes the shot rules' components (BulletMover, hitDirection, MissionRulesInstaller) known to
// scene files by their class names.
void RegisterMissionRulesComponents(Registry& registry);

// Installs the game's rules into the engine's first-person framework, replacing whatever rules it
// had. Done by MissionRulesInstaller when a gameplay scene is built; a runner or a test may call
// it directly.
void InstallMissionRules(Engine& engine);

// Clears the class-wide instance reference of hitDirection (tests, a fresh run).
void ResetMissionRulesStatics();

}  // namespace hedgerow
