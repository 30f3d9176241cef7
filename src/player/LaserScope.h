#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class Animation;
class LineRenderer;

// A hostile sniper's laser sight: once started, its beam turns towards one of two aim points that
// converge on the centre of the player's view; when the beam rests on an aim point after they have
// met, the player is killed (the sound and the mission's failure once). One scene.
class LaserScope : public Component {
 public:
  using CharacterDied = std::function<void()>;

  Ref<Animation> m_animation;
  Ref<Component> AIComponent;  // the enemy's AI; kept for the scene, not read here
  Ref<GameObject> mainCamTransform;
  float laserLookAtTargetSpeed = 0.4f;
  float PlayerHitSpawnPointsConvergeSpeed = 20.0f;  // seconds the aim points take to meet
  Ref<GameObject> PlayerHitSpawnPoints;
  Ref<GameObject> positionOfLaserHitting;
  float playerDistance = 0.0f;  // how far the beam last missed its aim point
  Ref<GameObject> targetSpawnPoint;
  Ref<LineRenderer> lineRenderer;
  bool rotation = false;
  bool isStarted = false;
  bool once = false;

  static constexpr float kHitDistance = 0.1f;

  // Raised every frame the beam rests on the met aim points. Process-wide; any thread may
  // subscribe or unsubscribe.
  static int AddOnCharacterDied(CharacterDied handler);
  static void RemoveOnCharacterDied(int id);
  static void ClearOnCharacterDied();

  // Starts the laser; only the first call does anything.
  void ResetTarget();

  void Created() override;
  void Frame() override;

  static void Reflect(TypeBuilder<LaserScope>& b);

 private:
  static void RaiseCharacterDied();

  static inline std::mutex diedMutex_;
  static inline std::vector<std::pair<int, CharacterDied>> onCharacterDied_;
  static inline int nextDiedId_ = 1;
};

}  // namespace hedgerow
