// Built only by the layering tests, never into a program: a file that sets what the ad service
// answers through its stand-in's controls. Compiled as part of a game layer, the stand-in's
// header must refuse to build; compiled where stand-ins are allowed (tests, the runner), it builds.
#include "platform/engine/Engine.h"
#include "platform/services/StandInServices.h"

namespace hedgerow {

void ProbeMakesVideosAvailable(Engine& engine);

void ProbeMakesVideosAvailable(Engine& engine) { engine.StandIns().Ads().SetRewardedAvailable(true); }

}  // namespace hedgerow
