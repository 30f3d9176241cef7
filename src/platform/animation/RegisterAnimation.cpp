/*
 * Makes the animation components known to a component registry, under the names "Animation" and
 * "Animator".
 */
#include "platform/animation/RegisterAnimation.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace hedgerow {

void RegisterAnimationComponents(Registry& registry) {
  registry.Register<Animation>("Animation");
  registry.Register<Animator>("Animator");
}

}  // namespace hedgerow
