/*
 * Turns the object to face m_target each frame, after KeepForMode has confirmed that the current
 * mode uses it.
 */
#include "player/LookAt.h"

#include "core/Constants.h"
#include "core/GameNumbers.h"

namespace hedgerow {

bool LookAt::UsedInMode(int mode) { return mode == Mode::Chapter1 || mode == Mode::Chapter4 || mode == Mode::Chapter5; }

bool LookAt::KeepForMode() {
  if (UsedInMode(Constants::modeSelection_Index)) return true;
  Object().SetActive(false);
  return false;
}

void LookAt::FirstFrame() { KeepForMode(); }

void LookAt::Frame() {
  if (!KeepForMode() || !m_target) return;
  const Vec3 to = m_target->Position();
  // A target at the object's own position gives no direction to face, so the last rotation is
  // kept.
  if (glm::length(to - Object().Position()) > 1e-6f) Object().LookAt(to);
}

void LookAt::Reflect(TypeBuilder<LookAt>& b) {
  b.Field("m_target", &LookAt::m_target).Op("Update_Target", &LookAt::Update_Target);
}

}  // namespace hedgerow
