#pragma once

namespace hedgerow {

class Registry;

// Makes the game's audio components known to scene files.
void RegisterGameAudioComponents(Registry& registry);

}  // namespace hedgerow
