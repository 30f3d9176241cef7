// The runner: `hedgerow play` boots the game's first scene and plays it without a screen.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "Aiming.h"
#include "GameCommands.h"
#include "Runner.h"
#include "game/ContentCheckPasses.h"

namespace {

constexpr const char* kVersion = "hedgerow 0.1.0";

int Play(hedgerow::runner::RunnerOptions options, const std::string& script, bool demo) {
  // Without a script, a terminal gets the prompt and anything else the demonstration.
  demo = script.empty() && (demo || !isatty(STDIN_FILENO));
  // The demonstration is a first start: it plays on a profile of its own unless given a save.
  if (demo && options.save.empty()) options.fresh = true;
  hedgerow::runner::Runner runner(options, stdout);
  hedgerow::runner::AddGameCommands(runner);
  hedgerow::runner::AddAimingCommands(runner);
  if (!runner.Boot()) return 1;
  if (script == "-") {
    runner.RunScript(std::cin, "stdin");
  } else if (!script.empty()) {
    std::ifstream in(script);
    if (!in) {
      std::fprintf(stderr, "hedgerow: cannot read the script %s\n", script.c_str());
      return 2;
    }
    runner.RunScript(in, script);
  } else if (!demo) {
    runner.Prompt(std::cin);
  } else {
    std::string demoFile = options.contentDir + "/demo/demonstration.txt";
    std::ifstream in(demoFile);
    if (in)
      runner.RunScript(in, "demonstration");
    else
      runner.Execute("show", "demonstration");
  }
  runner.PrintSummary();
  if (std::string lost = runner.FinishOutput(); !lost.empty()) {
    std::fprintf(stderr, "hedgerow: %s\n", lost.c_str());
    return 1;
  }
  return runner.Failures() > 0 ? 1 : 0;
}

// Validates a content folder: every error on its own line, naming the file and the place; exit 1 on any.
int Check(const std::string& contentDir) {
  hedgerow::ContentCheck check(contentDir);
  size_t errors = check.Run(hedgerow::ContentCheckPasses());
  for (auto& e : check.Errors()) std::printf("%s\n", e.Text().c_str());
  if (errors > 0) {
    std::printf("%zu error%s in %s\n", errors, errors == 1 ? "" : "s", contentDir.c_str());
    return 1;
  }
  std::printf("%s: %zu scenes and %zu templates check clean\n", contentDir.c_str(), check.Scenes().size(),
              check.TemplatesBuilt());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Hedgerow: the game, played without a screen"};
  app.set_version_flag("--version", kVersion);
  app.require_subcommand(1);
  hedgerow::runner::RunnerOptions options;
  std::string script;
  bool demo = false;
  CLI::App* play = app.add_subcommand("play", "Boot the first scene and play: a script, a prompt or the demonstration");
  play->add_option("--script", script, "Script to run, or - for standard input");
  play->add_flag("--demo", demo, "Play the built-in demonstration even at a terminal");
  play->add_option("--save", options.save, "Settings store file (default: the user's data folder)");
  play->add_flag("--fresh", options.fresh, "Start from an empty profile without touching the save");
  play->add_option("--seed", options.seed, "Seed of the random source");
  play->add_option("--fps", options.fps, "Frames per second of simulated time")->check(CLI::Range(1, 1000));
  play->add_option("--analytics", options.analyticsFile, "Append analytics events to this file as JSON lines");
  play->add_flag("--json", options.json, "Print the transcript as JSON lines");
  play->add_option("--log", options.logFile, "Write the engine's log to this file");
  play->add_option("--content", options.contentDir, "Folder of the shipped game");
  std::string checkDir = HEDGEROW_CONTENT_DIR;
  CLI::App* check = app.add_subcommand("check", "Validate a content folder: scenes, templates, records");
  check->add_option("--content", checkDir, "Content folder to check (default: the shipped game)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  try {
    if (check->parsed()) return Check(checkDir);
    return Play(options, script, demo);
  } catch (const hedgerow::runner::UsageError& e) {
    std::fprintf(stderr, "hedgerow: %s\n", e.what());
    return 2;
  } catch (const hedgerow::runner::SaveInUse& e) {
    std::fprintf(stderr, "hedgerow: %s\n", e.what());
    return 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hedgerow: %s\n", e.what());
    return 1;
  }
}
