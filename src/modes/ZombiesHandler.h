#pragma once
#include <vector>

#include "mission/CoverSequence.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// The zombie cover mode of a level: its covers (the children of the level's root) wake one at a
// time, in child order; the live one is where the guidance points. The counters live in the shared
// game state (Constants). One scene.
class ZombiesHandler : public Component, public CoverSequence {
 public:
  static inline Ref<ZombiesHandler> instance;  // process-wide; reads empty once its scene is gone

  std::vector<Ref<GameObject>> totalLevels;  // one root per level index

  void FirstFrame() override;

  // Wakes the next cover, if any is left; called when the live cover's last zombie dies.
  void ActiveNextCover() override;

  GameObject* LevelRoot() const { return levelRoot_.Get(); }

  static void Reflect(TypeBuilder<ZombiesHandler>& b);

 private:
  void PointGuidanceAt(GameObject& cover);

  Ref<GameObject> levelRoot_;
};

}  // namespace hedgerow
