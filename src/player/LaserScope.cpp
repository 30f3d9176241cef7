/*
 * Runs a laser sight in two stages. ResetTarget shows the beam, hangs the aim points on the
 * camera, picks one as target and starts the tweens that draw them together; it also sets
 * rotation, which lets Frame turn the object towards the target and measure the miss. When the
 * miss is small and the first two points coincide, Frame raises the event and, once per object,
 * plays the sound and calls GameOver. The listener list is static, shared by all instances under
 * diedMutex_.
 */
#include "player/LaserScope.h"

#include <string>

#include "audio/AudioManager.h"
#include "mission/SceneUIManager.h"
#include "platform/animation/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/motion/Tweens.h"
#include "platform/render/LineRenderer.h"

namespace hedgerow {

int LaserScope::AddOnCharacterDied(CharacterDied handler) {
  std::lock_guard lock(diedMutex_);
  const int id = nextDiedId_++;
  onCharacterDied_.emplace_back(id, std::move(handler));
  return id;
}

void LaserScope::RemoveOnCharacterDied(int id) {
  std::lock_guard lock(diedMutex_);
  // An unknown id removes nothing; ids count up and are not handed out again, so a late removal
  // cannot hit a newer listener.
  std::erase_if(onCharacterDied_, [id](const auto& entry) { return entry.first == id; });
}

void LaserScope::ClearOnCharacterDied() {
  std::lock_guard lock(diedMutex_);
  onCharacterDied_.clear();
}

void LaserScope::RaiseCharacterDied() {
  std::vector<std::pair<int, CharacterDied>> listeners;
  {
    // Called outside the lock, so a listener may unsubscribe itself.
    std::lock_guard lock(diedMutex_);
    listeners = onCharacterDied_;
  }
  for (auto& [id, handler] : listeners)
    if (handler) handler();
}

void LaserScope::Created() {
  lineRenderer = GetComponent<LineRenderer>();
  if (lineRenderer) lineRenderer->Hide();
}

void LaserScope::ResetTarget() {
  if (isStarted) return;
  if (Animation* anim = m_animation.Get()) anim->Play("shoot");
  isStarted = true;
  if (lineRenderer) lineRenderer->Show();
  GameObject* points = PlayerHitSpawnPoints.Get();
  if (!points) return;
  if (GameObject* camera = mainCamTransform.Get()) {
    points->SetParent(camera, false);
    // Set after the parenting, so both values are relative to the camera and the points follow the
    // view.
    points->SetLocalRotation(Quat(1, 0, 0, 0));
    points->SetLocalPosition(positionOfLaserHitting ? positionOfLaserHitting->LocalPosition() : Vec3(0.0f));
  }
  const int count = static_cast<int>(points->ChildCount());
  if (count == 0) return;
  targetSpawnPoint = points->Child(static_cast<size_t>(GetEngine().GetRandom().Range(0, count)));
  Object().LookAt(targetSpawnPoint->Position());
  rotation = true;
  // The aim points close in on the centre of the player's view.
  Tweens& tweens = GetEngine().System<Tweens>();
  TweenOptions local;
  local.local = true;
  // Each point heads for local 0, the origin of their shared parent, so they end in one place and
  // the equality test in Frame can pass.
  for (int i = 0; i < count; ++i)
    tweens.MoveTo(Ref<GameObject>(points->Child(static_cast<size_t>(i))), Vec3(0.0f), PlayerHitSpawnPointsConvergeSpeed,
                  local);
}

void LaserScope::Frame() {
  GameObject* target = targetSpawnPoint.Get();
  if (!rotation || !target) return;
  GameObject& self = Object();
  const Vec3 toTarget = target->Position() - self.Position();
  const float step = static_cast<float>(GetTime().deltaTime) * laserLookAtTargetSpeed;
  // Turns by a fraction of the angle still left: at a speed of 0.4 and 60 frames a second, about
  // 0.0067 per frame. The clamp stops a long frame from overshooting, and a zero-length vector is
  // skipped because it has no direction.
  if (glm::length(toTarget) > 0.0f)
    self.SetRotation(glm::slerp(self.Rotation(), LookRotation(toTarget), glm::clamp(step, 0.0f, 1.0f)));

  // How far the beam passes from the aim point, at the aim point's distance.
  const Vec3 along = self.Position() + self.Forward() * glm::length(toTarget);
  // The limit is a length, so the angle it allows shrinks with range: 0.1 is about 0.57 degrees at
  // 10 units and 0.11 at 50.
  playerDistance = glm::distance(target->Position(), along);
  if (playerDistance > kHitDistance) return;

  GameObject* points = PlayerHitSpawnPoints.Get();
  if (!points || points->ChildCount() < 2) return;
  // A '1' anywhere in the target's name picks child 1, otherwise child 0, which is why two
  // children are required above.
  targetSpawnPoint = points->Child(target->Name().find('1') != std::string::npos ? 1 : 0);
  // Only once the aim points have met is the player really in the sights.
  if (points->Child(0)->Position() != points->Child(1)->Position()) return;
  RaiseCharacterDied();
  SceneUIManager* hud = SceneUIManager::instance.Get();
  if (hud && hud->mirrorEffect) hud->mirrorEffect->SetActive(true);
  if (once) return;
  once = true;
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayGlassBreakSound();
  if (hud) hud->GameOver();
}

void LaserScope::Reflect(TypeBuilder<LaserScope>& b) {
  using C = LaserScope;
  b.Field("m_animation", &C::m_animation)
      .Field("AIComponent", &C::AIComponent)
      .Field("mainCamTransform", &C::mainCamTransform)
      .Field("laserLookAtTargetSpeed", &C::laserLookAtTargetSpeed)
      .Field("PlayerHitSpawnPointsConvergeSpeed", &C::PlayerHitSpawnPointsConvergeSpeed)
      .Field("PlayerHitSpawnPoints", &C::PlayerHitSpawnPoints)
      .Field("positionOfLaserHitting", &C::positionOfLaserHitting)
      .Field("playerDistance", &C::playerDistance)
      .Field("targetSpawnPoint", &C::targetSpawnPoint)
      .Field("lineRenderer", &C::lineRenderer)
      .Field("rotation", &C::rotation)
      .Field("isStarted", &C::isStarted)
      .Field("once", &C::once)
      .Op("ResetTarget", &C::ResetTarget);
}

}  // namespace hedgerow
