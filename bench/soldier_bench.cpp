// N soldiers of the shipped Soldier template walking one 4-waypoint loop, alarmed by the first shot
// at frame 60, stopping to shoot at every waypoint; plus N idle objects. The same workload as the
// peer scene that compare-godot.sh runs beside it. Prints, per N, the mean cost of a steady frame
// after the alarm, the cost of loading the scene and running its first frame, and the cost of
// unloading it again (the frame that brings in an empty scene after it).
//
//   soldier_bench [--frames=F] [--load-only] [N ...]     (default N: 100 1000 5000)
// --load-only loads, starts and unloads without playing the frames between (for profiling the load).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "core/Constants.h"
#include "game/RegisterGame.h"
#include "platform/engine/Engine.h"
#include "platform/motion/PathMover.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kAlarmFrame = 60;
constexpr int kSettleFrames = 240;  // after the alarm, before measuring: a whole walk-and-shoot round
constexpr const char* kScene = "SoldierBench";
constexpr const char* kEmptyScene = "SoldierBenchEmpty";

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The peer's square: 10 m a side, walked as straight legs, round and round.
std::string SceneText(int n) {
  std::string s = R"({"objects": [
    {"name": "FPS Player", "tag": "Player", "position": [5, 0, -20], "components": [{"type": "CharacterMover"}]},
    {"name": "Route", "components": [{"type": "WaypointPath", "curved": false, "closed": true}], "children": [
      {"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [10, 0, 0]},
      {"name": "P2", "position": [10, 0, 10]}, {"name": "P3", "position": [0, 0, 10]}]})";
  for (int i = 0; i < n; ++i) {
    std::string name = fmt::format("Soldier{}", i);
    std::string events;
    for (int w = 0; w < 4; ++w)
      events += fmt::format(
          R"({}{{"waypoint": {}, "calls": [{{"target": "@{}", "component": "EnemyAi", "operation": "Attack"}}]}})",
          w ? ", " : "", w, name);
    s += fmt::format(
        R"(,
    {{"name": "{}", "template": "Soldier", "position": [{}, 0, 0], "overrides": {{"PathMover": {{
      "path": "@Route:WaypointPath", "speed": 6, "loopType": 1, "startPoint": 1, "moveToPath": true,
      "orientToPath": false, "moveOnStart": true, "events": [{}]}}}}}},
    {{"name": "Idle{}"}})",
        name, i % 10, events, i);
  }
  return s + "]}";
}

struct Result {
  double loadMs = 0;
  double frameUs = 0;
  double allocsPerFrame = 0;
  double unloadMs = 0;
};

// The frame that swaps the soldiers' scene for an empty one: every soldier is deactivated, its
// routines stopped and the whole scene freed.
double Unload(hedgerow::Engine& engine) {
  if (!engine.LoadScene(kEmptyScene)) {
    std::fprintf(stderr, "soldier_bench: the empty scene did not load\n");
    std::exit(1);
  }
  auto start = Clock::now();
  engine.Step(kFrame);
  double ms = Millis(Clock::now() - start);
  if (engine.RootCount() != 0) {
    std::fprintf(stderr, "soldier_bench: %zu roots left after unloading\n", engine.RootCount());
    std::exit(1);
  }
  return ms;
}

Result Run(int n, int frames, bool loadOnly) {
  hedgerow::ResetGameStatics();
  hedgerow::EngineOptions options;
  options.contentDir = HEDGEROW_CONTENT_DIR;
  hedgerow::Engine engine(options);
  hedgerow::RegisterGameComponents(engine.Types());
  engine.GetContent().AddScene(kScene, SceneText(n));
  engine.GetContent().AddScene(kEmptyScene, R"({"objects": []})");

  Result r;
  auto start = Clock::now();
  if (!engine.LoadScene(kScene)) {
    std::fprintf(stderr, "soldier_bench: the scene did not load\n");
    std::exit(1);
  }
  engine.Step(kFrame);  // the load takes effect at the end of this frame
  engine.Step(kFrame);  // the first frame of every soldier
  r.loadMs = Millis(Clock::now() - start);
  if (engine.RootCount() != static_cast<size_t>(2 * n + 2)) {
    std::fprintf(stderr, "soldier_bench: %zu roots, expected %d\n", engine.RootCount(), 2 * n + 2);
    std::exit(1);
  }
  if (loadOnly) {
    r.unloadMs = Unload(engine);
    return r;
  }

  for (int f = 2; f < kAlarmFrame; ++f) engine.Step(kFrame);
  hedgerow::Constants::fired = true;  // what the player's first shot does
  for (int f = 0; f < kSettleFrames; ++f) engine.Step(kFrame);

  // The soldiers really walk and stop to shoot: some frame of the run sees a moving soldier and
  // a paused one. Looked at between timed frames, so the look costs the figure nothing.
  int paused = 0, moving = 0;
  auto look = [&] {
    for (size_t i = 0; i < engine.RootCount(); ++i)
      if (auto* m = engine.Root(i)->GetComponent<hedgerow::PathMover>()) (m->IsPaused() ? paused : moving) += 1;
  };
  Clock::duration spent{};
  uint64_t allocated = 0;
  for (int f = 0; f < frames; ++f) {
    uint64_t before = hedgerow::runner::AllocationCount();
    auto t = Clock::now();
    engine.Step(kFrame);
    spent += Clock::now() - t;
    allocated += hedgerow::runner::AllocationCount() - before;
    if (f % 30 == 0) look();
  }
  r.frameUs = Millis(spent) * 1000.0 / frames;
  r.allocsPerFrame = static_cast<double>(allocated) / frames;
  if (paused == 0 || moving == 0) {
    std::fprintf(stderr, "soldier_bench: %d paused and %d moving soldiers; the workload did not run\n", paused, moving);
    std::exit(1);
  }
  benchmark::DoNotOptimize(paused);
  r.unloadMs = Unload(engine);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 600;
  bool loadOnly = false;
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--frames=", 0) == 0)
      frames = std::atoi(a.c_str() + 9);
    else if (a == "--load-only")
      loadOnly = true;
    else if (int n = std::atoi(a.c_str()); n > 0)
      counts.push_back(n);
    else {
      std::fprintf(stderr, "usage: soldier_bench [--frames=F] [--load-only] [N ...]\n");
      return 2;
    }
  }
  if (frames <= 0) frames = 600;
  if (counts.empty()) counts = {100, 1000, 5000};
  for (int n : counts) {
    Result r = Run(n, frames, loadOnly);
    if (!loadOnly) std::printf("soldiers N=%d frame_us=%.1f allocs_per_frame=%g\n", n, r.frameUs, r.allocsPerFrame);
    std::printf("soldiers N=%d load_ms=%.1f\n", n, r.loadMs);
    std::printf("soldiers N=%d unload_ms=%.1f\n", n, r.unloadMs);
    std::fflush(stdout);
  }
  return 0;
}
