// A scene file from outside: built (or refused with a message) and, when built, started and
// played for a few frames.
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow;
  auto engine = fuzz::GameEngine();
  engine->GetContent().AddScene("Fuzzed", std::string(reinterpret_cast<const char*>(data), size));
  size_t before = engine->GetLog().Count();
  if (!engine->LoadScene("Fuzzed")) {
    if (engine->GetLog().Count() == before) fuzz::Broken("a scene was refused without a message");
    return 0;
  }
  for (int frame = 0; frame < 3; ++frame) engine->Step(1.0 / 30);
  return 0;
}
