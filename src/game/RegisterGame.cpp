#include "game/RegisterGame.h"

#include "audio/RegisterAudioGame.h"
#include "core/CoreStatics.h"
#include "core/RegisterCore.h"
#include "language/RegisterLanguage.h"

namespace hedgerow {

void RegisterGameComponents(Registry& registry) {
  RegisterCoreComponents(registry);
  RegisterGameAudioComponents(registry);
  RegisterLanguageComponents(registry);
}

void ResetGameStatics() { ResetCoreStatics(); }

}  // namespace hedgerow
