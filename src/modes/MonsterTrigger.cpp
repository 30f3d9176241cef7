/*
 * Links two moments of a cover's life. Activated finds the player and aims the look-at arrow here,
 * and TriggerEnter later uses that same player reference to hide the arrow again. The entry then
 * runs sound, HUD, spawning and clean-up in turn, with fired_ guarding the whole sequence.
 */
#include "modes/MonsterTrigger.h"

#include "audio/AudioManager.h"
#include "mission/SceneUIManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/BoxCollider.h"
#include "player/LookAt.h"

namespace hedgerow {

void MonsterTrigger::Reflect(TypeBuilder<MonsterTrigger>& b) {
  b.Field("npcsToTrigger", &MonsterTrigger::npcsToTrigger)
      .Field("spiralPArticles", &MonsterTrigger::spiralPArticles)
      .Field("zombies", &MonsterTrigger::zombies)
      .Field("fpsPlayer", &MonsterTrigger::fpsPlayer)
      .Field("isChapter_1", &MonsterTrigger::isChapter_1);
}

void MonsterTrigger::FirstFrame() {
  for (auto& npc : npcsToTrigger)
    if (npc) npc->SetActive(false);
}

void MonsterTrigger::Activated() {
  // Looked up on each activation, replacing any player set in the scene. If none is found, the
  // entry later skips hiding the arrow but still does the rest.
  fpsPlayer = GetEngine().FindObjectOfType<FPSPlayer>();
  if (!fpsPlayer) return;
  Component* arrow = fpsPlayer->lookAtComponent.Get();
  if (!arrow) return;
  // Aimed before it is shown. A component of another type is still shown, only without a new
  // target.
  if (auto* look = dynamic_cast<LookAt*>(arrow)) look->Update_Target(&Object());
  arrow->Object().SetActive(true);
}

void MonsterTrigger::TriggerEnter(Collider& other) {
  // A volume already taken away may still report the step it went in.
  if (fired_ || !other.Object().CompareTag("Player") || !isChapter_1) return;
  // Set before the effects, so an entry reported while they run stops at the guard.
  fired_ = true;

  AudioManager* audio = AudioManager::Instance.Get();
  // The siren needs sound switched on and a clip; PlayBgSound below is called whatever that
  // setting is.
  if (audio && audio->SoundOn() && !audio->sirenClip.Empty())
    GetEngine().System<Audio>().PlayClipAtPoint(audio->sirenClip, other.Object().Position());
  if (fpsPlayer && fpsPlayer->lookAtComponent) fpsPlayer->lookAtComponent->Object().SetActive(false);
  if (audio) audio->PlayBgSound();
  if (SceneUIManager* hud = SceneUIManager::instance.Get()) hud->showTargetDistanceIndicator(false);

  SpawnZombies();
  RetireCover();
}

// Draws a template separately for each child, so four children and two templates give four zombies
// with repeats. ZombiesHandler counts a cover's zombies by its children, so the children must be
// spawn points and nothing else.
void MonsterTrigger::SpawnZombies() {
  if (zombies.empty()) {
    GetEngine().GetLog().Warning("MonsterTrigger: " + Object().Path() + " has no zombie templates; none spawned");
    return;
  }
  Engine& engine = GetEngine();
  // Spawned at the scene root: a zombie under the cover would count as one more spawn point.
  for (size_t i = 0; i < Object().ChildCount(); ++i) {
    const Vec3 at = Object().Child(i)->Position();
    const TemplateRef& zombie = zombies[engine.GetRandom().Range(0, static_cast<int>(zombies.size()))];
    engine.Instantiate(zombie, at, QuatIdentity());
  }
}

// Only trigger boxes go; a solid BoxCollider on the same object stays, as do the object and its
// children.
void MonsterTrigger::RetireCover() {
  Engine& engine = GetEngine();
  for (BoxCollider* box : Object().GetComponents<BoxCollider>())
    if (box->IsTrigger()) engine.Destroy(box);
  if (auto* marker = Object().GetComponent<MinimapMarker>()) engine.Destroy(marker);
}

}  // namespace hedgerow
