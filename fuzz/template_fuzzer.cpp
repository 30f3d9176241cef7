// A template file from outside: placed by a scene, and spawned while the scene plays.
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow;
  Engine& engine = fuzz::GameEngine();
  // The explicit size keeps zero bytes inside the input from cutting the text short, and an empty
  // input still registers a template.
  engine.GetContent().AddTemplate("Fuzzed", std::string(reinterpret_cast<const char*>(data), size));
  engine.GetContent().AddScene("Placed", R"({"objects": [{"name": "Spot", "children": [{"template": "Fuzzed"}]}]})");
  if (engine.LoadScene("Placed")) fuzz::Play(engine, 1);
  // Counted after the scene has loaded and played, so that messages from that stage cannot hide a
  // silent refusal by Instantiate.
  size_t before = fuzz::Written(engine.GetLog());
  GameObject* spawned = engine.Instantiate("Fuzzed", Vec3{1.0f, 0.0f, 2.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f}, nullptr);
  if (!spawned && fuzz::Written(engine.GetLog()) == before) fuzz::Broken("a template was refused without a message");
  fuzz::Play(engine, 3);
  fuzz::Clear(engine);
  return 0;
}
