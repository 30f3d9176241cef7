// Cost of one engine frame over a large scene, against the same work as a bare loop of virtual calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"

namespace {

// Each object carries one ticking component and two inert ones, so a frame has 10000 Frame()
// overrides to call among 30000 components.
constexpr int kObjects = 10000;
constexpr double kFrame = 1.0 / 60.0;

// Two classes, so that neither loop can be turned into direct calls by the compiler.
class Ticker : public hedgerow::Component {
 public:
  long ticks = 0;
  void Frame() override { ++ticks; }
};
class Counter : public hedgerow::Component {
 public:
  long ticks = 0;
  void Frame() override { ticks += 2; }
};

// Components with no per-frame hooks: they must cost nothing per frame.
class Inert : public hedgerow::Component {
 public:
  int value = 0;
};

// The baseline's counterpart of Component. Its destructor is virtual because the items are deleted
// through pointers to this base.
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Frame() = 0;
};
struct PlainTicker : PlainBase {
  long ticks = 0;
  void Frame() override { ++ticks; }
};
struct PlainCounter : PlainBase {
  long ticks = 0;
  void Frame() override { ticks += 2; }
};

hedgerow::EngineOptions Options() {
  hedgerow::EngineOptions o;
  o.contentDir = "/nonexistent";
  return o;
}

// Times Step() alone: building the scene and the warm-up steps happen outside the measured loop.
void BM_EngineFrame(benchmark::State& state) {
  hedgerow::Engine engine(Options());
  std::vector<hedgerow::Component*> tickers;
  for (int i = 0; i < kObjects; ++i) {
    hedgerow::GameObject* o = engine.CreateObject("Object" + std::to_string(i));
    // Odd indexes get a Counter and even ones a Ticker, 5000 of each. BM_PlainLoop alternates its
    // classes in the same way, so the two results compare like with like.
    if (i % 2)
      tickers.push_back(o->AddComponent<Counter>());
    else
      tickers.push_back(o->AddComponent<Ticker>());
    o->AddComponent<Inert>();
    o->AddComponent<Inert>();
  }
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);  // past every first frame
  // Read after the warm-up, so allocations made while building the scene or in the first frames
  // are left out.
  uint64_t before = hedgerow::runner::AllocationCount();
  long frames = 0;
  for (auto _ : state) {
    engine.Step(kFrame);
    ++frames;
  }
  // An average over the measured frames: 600 allocations in 300 frames would show as 2.
  state.counters["allocs/frame"] =
      static_cast<double>(hedgerow::runner::AllocationCount() - before) / static_cast<double>(frames);
  benchmark::DoNotOptimize(tickers[0]);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> items;
  for (int i = 0; i < kObjects; ++i) {
    if (i % 2)
      items.push_back(std::make_unique<PlainCounter>());
    else
      items.push_back(std::make_unique<PlainTicker>());
  }
  for (auto _ : state) {
    for (auto& item : items) item->Frame();
    // Makes the compiler treat the counters as read after each pass, so it cannot drop or merge
    // the increments.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Prints the usual table, then keeps each benchmark's time per iteration under its name; a
  // repeated name keeps the last one. The times are in the unit set at registration, microseconds
  // for both.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A benchmark that was filtered out has no entry and reads as 0, so the ratio is skipped. With
  // 90 and 60 microseconds it prints 1.50.
  double engine = reporter.times["BM_EngineFrame"], plain = reporter.times["BM_PlainLoop"];
  if (engine > 0 && plain > 0)
    std::printf("engine frame %.1f us, plain loop %.1f us, ratio %.2f (limit 2.00)\n", engine, plain, engine / plain);
  benchmark::Shutdown();
  return 0;
}
