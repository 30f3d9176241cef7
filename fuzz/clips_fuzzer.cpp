// A clip list from outside: read, and each clip's length played through a looping animation
// with an event, as a scene's animated object would.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/animation/Animation.h"
#include "platform/audio/ClipCatalogue.h"
#include "platform/engine/ContentError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow;
  std::string path = fuzz::WriteScratch("clips.json", data, size);
  ClipCatalogue clips;
  try {
    clips = ClipCatalogue::ReadFile(path);
  } catch (const ContentError&) {
    return 0;
  }
  EngineOptions options;
  options.contentDir = fuzz::Scratch() + "/no-content";
  Engine engine(options);
  Animation* animation = engine.CreateObject("Animated")->AddComponent<Animation>();
  int played = 0;
  for (const std::string& name : clips.Names()) {
    if (++played > 8) break;
    AnimationState state;
    state.name = name;
    state.length = static_cast<float>(std::min(*clips.Length(name), 1e30));
    state.wrap = WrapMode::Loop;
    animation->clips.push_back(state);
    AnimationEvent event;
    event.clip = name;
    event.normalizedTime = 0.5f;
    animation->events.push_back(event);
    animation->Play(name);
    engine.StepFrames(2, 1.0 / 30);
  }
  return 0;
}
