// Physics queries over a scene of N soldier-like roots (two box colliders each, on children) spread
// over a square that grows with N, through the statics' grid and through every collider, side by
// side: a short ray as a weapon casts it and the small box a character mover looks in.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysics.h"

namespace {

using hedgerow::Vec3;

struct Scene {
  hedgerow::Engine engine{Options()};
  std::vector<Vec3> origins;

  static hedgerow::EngineOptions Options() {
    hedgerow::EngineOptions o;
    o.contentDir = "/nonexistent";
    return o;
  }
  explicit Scene(int n) {
    hedgerow::RegisterPhysicsComponents(engine.Types());
    std::mt19937 rng(5);
    float side = 10.0f * std::sqrt(static_cast<float>(n));  // about 100 m2 a soldier
    std::uniform_real_distribution<float> at(0.0f, side);
    for (int i = 0; i < n; ++i) {
      hedgerow::GameObject* root = engine.CreateObject("Soldier" + std::to_string(i));
      root->SetPosition({at(rng), 0.0f, at(rng)});
      for (float y : {1.2f, 2.0f}) {
        hedgerow::GameObject* part = engine.CreateObject("Part", root);
        part->SetLocalPosition({0.0f, y, 0.0f});
        part->AddComponent<hedgerow::BoxCollider>()->SetSize(Vec3(0.5f));
      }
    }
    for (int i = 0; i < 64; ++i) origins.push_back({at(rng), 1.2f, at(rng)});
    for (int f = 0; f < 3; ++f) engine.Step(1.0 / 60.0);  // a physics step or two
  }
  hedgerow::PhysicsWorld& World() { return engine.System<hedgerow::PhysicsWorld>(); }
};

void BM_Raycast(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.World().gridQueries = state.range(1) != 0;
  size_t q = 0, hits = 0;
  for (auto _ : state) {
    const Vec3& o = scene.origins[q++ % scene.origins.size()];
    auto hit = scene.World().Raycast(o, {1.0f, 0.0f, 0.3f}, 50.0f);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(q);
}

void BM_CollidersIn(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.World().gridQueries = state.range(1) != 0;
  std::vector<hedgerow::Collider*> found;
  size_t q = 0;
  for (auto _ : state) {
    const Vec3& o = scene.origins[q++ % scene.origins.size()];
    scene.World().CollidersIn({o - Vec3(0.6f, 1.0f, 0.6f), o + Vec3(0.6f, 1.0f, 0.6f)}, hedgerow::TriggerQuery::Ignore,
                              found);
    benchmark::DoNotOptimize(found.data());
  }
}

// Second argument: 1 through the grid, 0 through every collider.
BENCHMARK(BM_Raycast)->ArgsProduct({{100, 1000, 5000}, {1, 0}});
BENCHMARK(BM_CollidersIn)->ArgsProduct({{100, 1000, 5000}, {1, 0}});

}  // namespace

BENCHMARK_MAIN();
