#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class Animator;
class PathMover;
class WaypointPath;

// The free civilian mode: puts the player at a random start point, counts the civilians killed
// and replaces each removed civilian with a fresh one on the same path. One scene.
class FreeModeHandler : public Component {
 public:
  static constexpr double kAfterSpawnWait = 1.0;  // game seconds a replacement routine lingers

  static inline Ref<FreeModeHandler> instance;  // process-wide; reads empty once its scene is gone

  Ref<Animator> coinTextAnim;  // the HUD's collected-coin animation
  std::vector<TemplateRef> civilians;
  std::vector<Ref<GameObject>> playerPositions;
  Ref<GameObject> fpsPlayer;
  Ref<GameObject> mainFpsPlayer;
  float reInstantiate_Time = 0.0f;  // game seconds from a removal to its replacement
  Ref<GameObject> clone;            // the last civilian spawned
  Ref<PathMover> pathMover;         // the path mover of the last civilian spawned
  int killCount = 0;

  void FirstFrame() override;

  // Replaces a removed civilian at `position` on the route of `mover`; nothing without a mover.
  void SetNewCivilian(PathMover* mover, const Vec3& position);
  void EnableCoinText();

  static void Reflect(TypeBuilder<FreeModeHandler>& b);

 private:
  // The route of the civilian that went, kept by value: its mover is destroyed with it.
  struct Route {
    Ref<WaypointPath> path;
    bool reverse = false;
    bool moveToPath = false;
    int startPoint = 0;
  };
  Routine InstantiateCar(Route route, Vec3 position);
};

}  // namespace hedgerow
