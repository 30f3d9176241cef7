// A scene file from outside: built (or refused with a message) and, when built, started and
// played for a few frames, then unloaded.
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow;
  Engine& engine = fuzz::GameEngine();
  engine.GetContent().AddScene("Fuzzed", std::string(reinterpret_cast<const char*>(data), size));
  size_t before = fuzz::Written(engine.GetLog());
  if (!engine.LoadScene("Fuzzed")) {
    if (fuzz::Written(engine.GetLog()) == before) fuzz::Broken("a scene was refused without a message");
    return 0;
  }
  fuzz::Play(engine, 3);
  fuzz::Clear(engine);
  return 0;
}
