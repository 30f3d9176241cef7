#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

class Animation;
class PathMover;
class Renderer;

// A soldier on a path: walks until the player's first shot, then runs; at the path's shooting
// points it stops, faces the player and fires; on death a ragdoll takes its place and the spawner
// sends a replacement. One scene.
class EnemyAi : public Component {
  // First, beside the base's fields: every frame's AfterFrame reads `once`.
  bool once = false;
  bool died = false;

 public:
  static constexpr float kRunSpeed = 8.0f;     // once alarmed
  static constexpr float kResumeSpeed = 6.0f;  // after a shooting stop
  static constexpr float kShootPause = 2.0f;   // game seconds at a shooting point
  static constexpr float kBlastDepth = 2.5f;   // ragdolls fly from this far below the player
  static constexpr float kMinBlastImpulse = 4.5f;
  static constexpr float kMaxBlastImpulse = 7.5f;
  static constexpr float kChestImpulse = 10.0f;

  Ref<Animation> anim;  // clips "walk", "run", "shoot"
  Ref<Renderer> muzzleFlash;
  TemplateRef deadReplacement;  // the ragdoll
  bool explosionCheck = true;   // push every body from below the player, or only the chest
  float damagePower = 10.0f;

  void FirstFrame() override;
  void AfterFrame() override;

  void Attack();
  Routine waitToMove(float t);
  void Die();

  GameObject* Player() const { return player.Get(); }
  GameObject* Dead() const { return dead.Get(); }
  bool Alarmed() const { return once; }

  static void Reflect(TypeBuilder<EnemyAi>& b);

 private:
  PathMover* Mover() const;
  void PlayClip(const char* clip);
  void HurtPlayer();
  void PushRagdoll();

  Ref<GameObject> player;
  Ref<GameObject> dead;
};

}  // namespace hedgerow
