#include "modes/PlayParkingAnimation.h"

#include "platform/animation/Animation.h"

namespace hedgerow {

void PlayParkingAnimation::Reflect(TypeBuilder<PlayParkingAnimation>& b) {
  b.Field("m_Animation", &PlayParkingAnimation::m_Animation);
}

void PlayParkingAnimation::FirstFrame() {
  // A clip set in the scene is left to the scene; only the prop's own animation is started here.
  if (m_Animation) return;
  m_Animation = GetComponent<Animation>();
  if (m_Animation) m_Animation->Play(kClip);
}

}  // namespace hedgerow
