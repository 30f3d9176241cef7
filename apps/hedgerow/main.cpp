// The runner: boots the game's first scene and plays it without a screen.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiQuery.h"

namespace {

constexpr const char* kVersion = "hedgerow 0.1.0";

struct PlayOptions {
  std::string save;
  bool fresh = false;
  uint64_t seed = 1;
  int fps = 60;
};

int Play(const PlayOptions& options) {
  hedgerow::EngineOptions eo;
  eo.seed = options.seed;
  eo.storePath = options.fresh ? "" : (options.save.empty() ? hedgerow::SettingsStore::DefaultPath() : options.save);
  hedgerow::Engine engine(eo);
  std::printf("%s\n", kVersion);
  std::string first = engine.GetContent().SceneName(0);
  if (first.empty() || !engine.LoadScene(first)) {
    std::fprintf(stderr, "hedgerow: the content has no first scene to start\n");
    for (auto& line : engine.GetLog().Lines()) std::fprintf(stderr, "  %s\n", line.text.c_str());
    return 1;
  }
  engine.Step(1.0 / options.fps);
  std::printf("[%.2f] scene %s loaded\n", engine.GetTime().gameTime, engine.ActiveSceneName().c_str());
  for (const std::string& line : hedgerow::UiQuery(engine).Describe()) std::printf("  %s\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Hedgerow: the game, played without a screen"};
  app.set_version_flag("--version", kVersion);
  app.require_subcommand(1);
  PlayOptions options;
  CLI::App* play = app.add_subcommand("play", "Boot the first scene and play");
  play->add_option("--save", options.save, "Settings store file (default: the user's data folder)");
  play->add_flag("--fresh", options.fresh, "Start from an empty profile without touching the save");
  play->add_option("--seed", options.seed, "Seed of the random source");
  play->add_option("--fps", options.fps, "Frames per second of simulated time")->check(CLI::Range(1, 1000));
  CLI11_PARSE(app, argc, argv);
  try {
    return Play(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hedgerow: %s\n", e.what());
    return 1;
  }
}
