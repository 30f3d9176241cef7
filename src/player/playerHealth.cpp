/*
 * Copies a per-level health figure into the player and the slider's maximum at the start, then
 * mirrors hit points to the slider and ends the mission through SceneUIManager when it reaches
 * zero.
 */
#include "player/playerHealth.h"

#include <string>

#include "core/Constants.h"
#include "mission/SceneUIManager.h"
#include "platform/engine/Engine.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/ui/Slider.h"

namespace hedgerow {

void playerHealth::FirstFrame() {
  if (auto* own = GetComponent<Slider>()) healthSlider = own;
  const int level = Constants::levelSelected;
  // Level indexes start at 0, so with three entries level 3 is refused; the slider's maximum is
  // then left alone too.
  if (level < 0 || static_cast<size_t>(level) >= playerHealth_Value.size()) {
    GetEngine().GetLog().Error("playerHealth on " + Object().Path() + ": playerHealth_Value has no entry for level " +
                               std::to_string(level) + " (" + std::to_string(playerHealth_Value.size()) +
                               " entries); the player keeps his health");
    return;
  }
  const float health = playerHealth_Value[level];
  // Current and maximum health are set together, so the player starts full.
  if (player) player->hitPoints = player->maximumHitPoints = health;
  if (healthSlider) healthSlider->SetMaxValue(health);
}

void playerHealth::Frame() {
  // Without a player the bar would read empty and fail a mission nobody is playing.
  if (!player || !healthSlider) return;
  healthSlider->SetValue(player->hitPoints);
  if (fail || healthSlider->Value() > 0.0f) return;
  // Set even when there is no SceneUIManager to tell, and a scene that sets it beforehand switches
  // the failure off.
  fail = true;
  if (SceneUIManager* hud = SceneUIManager::instance.Get()) hud->GameOver();
}

void playerHealth::Reflect(TypeBuilder<playerHealth>& b) {
  b.Field("player", &playerHealth::player)
      .Field("healthSlider", &playerHealth::healthSlider)
      .Field("fail", &playerHealth::fail)
      .Field("playerHealth_Value", &playerHealth::playerHealth_Value);
}

}  // namespace hedgerow
