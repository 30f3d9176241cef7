#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

// Keeps its object (and so everything under it) only in the listed modes. It decides once, when the
// object is first made active, before any component below it is created, so the hidden group's
// handlers never start nor take the class-wide instance slots. Scenes shared by several chapters
// use it for what belongs to one of them. One scene.
class ActiveInModes : public Component {
 public:
  std::vector<int> modes;  // values of Constants::modeSelection_Index

  void Created() override;

  static void Reflect(TypeBuilder<ActiveInModes>& b);
};

}  // namespace hedgerow
