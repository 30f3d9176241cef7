#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// Put on the gameplay scenes ("Gameplay", "Chapter2"): installs the game's shot rules into the
// first-person framework when the scene is built, before any player or weapon has its first
// frame. The rules stay installed for the engine's life, so a later scene finds them too.
class MissionRulesInstaller : public Component {
 public:
  void Created() override;
};

}  // namespace hedgerow
