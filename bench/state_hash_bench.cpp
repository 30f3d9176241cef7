// Cost of a frame's state hash over a large scene: taken from scratch against the hash kept from
// frame to frame, with a few values changing each frame as in play.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/engine/StateHash.h"

namespace {

constexpr int kObjects = 2000;

class Dial : public hedgerow::Component {
 public:
  float level = 0.0f;
  int count = 0;
  bool on = true;
  hedgerow::Vec3 aim{0.0f};
  hedgerow::Ref<hedgerow::GameObject> target;
  std::string label = "dial";
  static void Reflect(hedgerow::TypeBuilder<Dial>& b) {
    b.Field("level", &Dial::level)
        .Field("count", &Dial::count)
        .Field("on", &Dial::on)
        .Field("aim", &Dial::aim)
        .Field("target", &Dial::target)
        .Field("label", &Dial::label);
  }
};

class Scene {
 public:
  Scene() : engine(Options()) {
    engine.Types().Register<Dial>("Dial");
    hedgerow::GameObject* parent = nullptr;
    for (int i = 0; i < kObjects; ++i) {
      hedgerow::GameObject* o = engine.CreateObject("Object" + std::to_string(i % 50), i % 10 ? parent : nullptr);
      if (i % 10 == 0) parent = o;
      Dial* d = o->AddComponent<Dial>();
      d->target = parent;
      if (i % 2) o->AddComponent<Dial>();
      dials.push_back(d);
    }
  }
  // What a frame of play changes: a few objects move, a few values count.
  void Play(int frame) {
    for (int i = 0; i < 20; ++i) {
      Dial* d = dials[static_cast<size_t>((frame * 37 + i * 101) % kObjects)];
      d->level += 0.5f;
      d->Object().SetLocalPosition({static_cast<float>(frame), 0.0f, static_cast<float>(i)});
    }
  }
  static hedgerow::EngineOptions Options() {
    hedgerow::EngineOptions o;
    o.contentDir = "/nonexistent";
    return o;
  }
  hedgerow::Engine engine;
  std::vector<Dial*> dials;
};

void BM_StateHashFromScratch(benchmark::State& state) {
  Scene scene;
  const hedgerow::Json shared = hedgerow::Json::object();
  int frame = 0;
  for (auto _ : state) {
    scene.Play(++frame);
    benchmark::DoNotOptimize(hedgerow::HashState(scene.engine, shared));
  }
}
BENCHMARK(BM_StateHashFromScratch);

void BM_StateHashKept(benchmark::State& state) {
  Scene scene;
  hedgerow::StateHashCache kept;
  int frame = 0;
  for (auto _ : state) {
    scene.Play(++frame);
    benchmark::DoNotOptimize(kept.Hash(scene.engine, nullptr));
  }
}
BENCHMARK(BM_StateHashKept);

}  // namespace

BENCHMARK_MAIN();
