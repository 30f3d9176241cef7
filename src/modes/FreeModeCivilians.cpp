/*
 * Takes a civilian from damage to replacement. The first frame gathers the components and the
 * start position that death needs later; shots and bike contact both end in ApplyDamage, which
 * handles death a single time and starts the removal routine. That routine waits, refreshes the
 * kill label, asks the mode handler for a successor and destroys the object.
 */
#include "modes/FreeModeCivilians.h"

#include <string>

#include "audio/AudioManager.h"
#include "mission/SceneUIManager.h"
#include "modes/FreeModeHandler.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/motion/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace hedgerow {

void FreeModeCivilians::Reflect(TypeBuilder<FreeModeCivilians>& b) {
  b.Field("onDamage_Event", &FreeModeCivilians::onDamage_Event)
      .Field("myAniamtor", &FreeModeCivilians::myAniamtor)
      .Field("health", &FreeModeCivilians::health)
      .Field("destroyTime", &FreeModeCivilians::destroyTime)
      .Field("once", &FreeModeCivilians::once)
      .Field("minimapItem", &FreeModeCivilians::minimapItem)
      .Field("startingPosition", &FreeModeCivilians::startingPosition)
      .Field("coin", &FreeModeCivilians::coin)
      .Op("ApplyDamage", &FreeModeCivilians::ApplyDamage);
}

void FreeModeCivilians::FirstFrame() {
  // Needs at least two children; with fewer, the coin field keeps what it already held.
  if (Object().ChildCount() > kCoinChild) coin = Object().Child(kCoinChild);
  if (!minimapItem) minimapItem = GetComponent<MinimapMarker>();
  body_ = GetComponent<Rigidbody>();
  collider_ = GetComponent<Collider>();
  mover_ = GetComponent<PathMover>();
  startingPosition = Object().Position();
}

void FreeModeCivilians::TriggerEnter(Collider& other) {
  if (other.Object().CompareTag("Bike")) ApplyDamage(kRunOverDamage);
}

void FreeModeCivilians::ApplyDamage(float damage) {
  health -= damage;
  for (auto& binding : onDamage_Event) binding.Invoke();
  // Hits on a dying body still lower health and fire the events, but the flag keeps them from
  // counting a second kill.
  if (health > 0.0f || once) return;

  if (FreeModeHandler* handler = FreeModeHandler::instance.Get()) handler->killCount += 1;
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySoldierDieSound();
  once = true;
  if (minimapItem) minimapItem->Hide();
  if (mover_) mover_->Stop();
  if (collider_) collider_->SetEnabled(false);
  if (myAniamtor) myAniamtor->SetTrigger("Dead");
  if (coin) {
    coin->SetActive(true);
    // Detached so that the coin outlives the body, whose destruction takes its children along.
    coin->SetParent(nullptr);
  }
  StartRoutine(RemoveAfterDeath());
}

Routine FreeModeCivilians::RemoveAfterDeath() {
  if (body_) body_->isKinematic = false;
  co_await WaitForSeconds(destroyTime);
  // Looked up after the wait, since either instance may have gone meanwhile.
  FreeModeHandler* handler = FreeModeHandler::instance.Get();
  SceneUIManager* hud = SceneUIManager::instance.Get();
  // Shows the count as it stands now: two deaths within the wait can both write 2.
  if (hud && hud->killCounterText && handler) hud->killCounterText->text = std::to_string(handler->killCount);
  // Must come before the destruction, which takes the mover with it.
  if (handler) handler->SetNewCivilian(mover_.Get(), startingPosition);
  GetEngine().Destroy(&Object());
}

}  // namespace hedgerow
