// The runner: `hedgerow play` boots the game's first scene and plays it without a screen.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "Aiming.h"
#include "GameCommands.h"
#include "Replay.h"
#include "Runner.h"
#include "Trace.h"
#include "View.h"
#include "game/ContentCheckPasses.h"

namespace {

// Copies the stream up to its end. For an empty input the insertion sets the fail bit on the local
// stream only, and the result is an empty string.
std::string ReadAll(std::istream& in) {
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs one session from start to end and returns the exit code: 2 for an unreadable script, 1 for
// a failed boot, lost output or failures counted by the runner, otherwise 0. The options come by
// value because the demonstration may change them. A script wins over --demo: with both given,
// demo becomes false and the save is left as the user chose it.
int Play(hedgerow::runner::RunnerOptions options, const std::string& script, bool demo, const std::string& trace) {
  // Without a script, a terminal gets the prompt and anything else the demonstration.
  demo = script.empty() && (demo || !isatty(STDIN_FILENO));
  // The demonstration is a first start: it plays on a profile of its own unless given a save.
  if (demo && options.save.empty()) options.fresh = true;
  // Built only after "fresh" is settled, because the runner receives the options here. Both sets
  // of commands are added before any script or prompt line runs.
  hedgerow::runner::Runner runner(options, stdout);
  hedgerow::runner::AddGameCommands(runner);
  hedgerow::runner::AddAimingCommands(runner);
  // The script is read whole first, so a trace can carry its text.
  hedgerow::runner::TraceSettings settings;
  // Becomes true only when there is neither a script nor a demonstration. The session's text is
  // then unknown until the user has typed it, so settings.script stays empty.
  bool prompt = false;
  if (script == "-") {
    settings.script = ReadAll(std::cin);
    settings.scriptName = "stdin";
  } else if (!script.empty()) {
    // An unreadable script ends the run here, before the trace writer is made and before anything
    // boots, with the same code as a usage error.
    std::ifstream in(script);
    if (!in) {
      std::fprintf(stderr, "hedgerow: cannot read the script %s\n", script.c_str());
      return 2;
    }
    settings.script = ReadAll(in);
    settings.scriptName = script;
  } else if (!demo) {
    prompt = true;
  } else {
    // A missing demonstration is no error, unlike a missing script: the single command "show"
    // takes its place.
    std::ifstream in(options.contentDir + "/demo/demonstration.txt");
    settings.script = in ? ReadAll(in) : "show\n";
    settings.scriptName = "demonstration";
  }
  // Declared after the runner it refers to, so it is destroyed first. It is created before Boot(),
  // so it is already in place when the first scene starts, and it stays null without --trace.
  std::unique_ptr<hedgerow::runner::TraceWriter> tracer;
  if (!trace.empty()) tracer = std::make_unique<hedgerow::runner::TraceWriter>(runner, trace, settings);
  // Collects the prompt's lines for Finish(), since the trace settings were handed over before
  // anything was typed. Without a trace Prompt() gets null instead.
  std::string typed;
  if (!runner.Boot()) {
    // The trace is finished for a failed boot too. Its result can be ignored, because the exit
    // code is 1 either way.
    if (tracer) tracer->Finish();
    return 1;
  }
  if (prompt) {
    runner.Prompt(std::cin, tracer ? &typed : nullptr);
  } else {
    // Runs the very text given to the trace settings instead of opening the source again: standard
    // input is used up by now, and a file could have changed meanwhile.
    std::istringstream in(settings.script);
    runner.RunScript(in, settings.scriptName);
  }
  runner.PrintSummary();
  // Both are finished, whichever lost lines: the trace is closed and the log flushed either way.
  bool traced = !tracer || tracer->Finish(prompt ? &typed : nullptr);
  std::string lost = runner.FinishOutput();
  if (!traced) std::fprintf(stderr, "hedgerow: the trace %s could not be written in full\n", trace.c_str());
  if (!lost.empty()) std::fprintf(stderr, "hedgerow: %s\n", lost.c_str());
  // An incomplete trace or log fails the run even if every command succeeded; the messages above
  // have already told which one it was, or both.
  if (!traced || !lost.empty()) return 1;
  return runner.Failures() > 0 ? 1 : 0;
}

// Validates a content folder: every error on its own line, naming the file and the place; exit 1 on any.
int Check(const std::string& contentDir) {
  hedgerow::ContentCheck check(contentDir);
  size_t errors = check.Run(hedgerow::ContentCheckPasses());
  // The errors are this command's result, so they go to standard output, while Play() reports its
  // own trouble on standard error.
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

// Declares the subcommands, parses the arguments and hands over to the one chosen. Exit codes are
// 0 for success, 1 for a failed run, a failed check or an unexpected exception, 2 for wrong usage,
// an unreadable script or a page that could not be written, and 3 for a save in use. Replay()
// supplies its own code.
int main(int argc, char** argv) {
  CLI::App app{"Hedgerow: the game, played without a screen"};
  app.set_version_flag("--version", hedgerow::runner::ProgramVersion());
  // Exactly one subcommand is required, which is why the code after parsing can treat play as what
  // is left once check, replay and view are ruled out.
  app.require_subcommand(1);
  // The options below are bound to these variables by reference, so they must live until parsing
  // is done. One that is not given on the command line keeps its initial value.
  hedgerow::runner::RunnerOptions options;
  std::string script;
  bool demo = false;
  CLI::App* play = app.add_subcommand("play", "Boot the first scene and play: a script, a prompt or the demonstration");
  play->add_option("--script", script, "Script to run, or - for standard input");
  play->add_flag("--demo", demo, "Play the built-in demonstration even at a terminal");
  play->add_option("--save", options.save, "Settings store file (default: the user's data folder)");
  play->add_flag("--fresh", options.fresh, "Start from an empty profile without touching the save");
  play->add_option("--seed", options.seed, "Seed of the random source");
  // Values outside the range, such as 0, are refused while parsing and end with exit code 2.
  play->add_option("--fps", options.fps, "Frames per second of simulated time")->check(CLI::Range(1, 1000));
  play->add_option("--analytics", options.analyticsFile, "Append analytics events to this file as JSON lines");
  play->add_flag("--json", options.json, "Print the transcript as JSON lines");
  play->add_option("--log", options.logFile, "Write the engine's log to this file");
  play->add_option("--content", options.contentDir, "Folder of the shipped game");
  // The check has its own folder variable, with a default fixed at build time, so the --content of
  // play does not affect it.
  std::string checkDir = HEDGEROW_CONTENT_DIR;
  CLI::App* check = app.add_subcommand("check", "Validate a content folder: scenes, templates, records");
  check->add_option("--content", checkDir, "Content folder to check (default: the shipped game)");
  std::string trace;
  play->add_option("--trace", trace, "Write a trace of the run to this file (gzip-compressed JSON lines)");
  std::string replayFile, replayContent;
  CLI::App* replay = app.add_subcommand("replay", "Play a trace's script again and compare every frame's state");
  replay->add_option("FILE", replayFile, "The trace")->required();
  replay->add_option("--content", replayContent, "Folder of the game (default: the one the trace names)");
  bool checkHashes = false;
  replay->add_flag("--check-hashes", checkHashes,
                   "Also take every frame's state hash from scratch and fail if the one kept from frame to frame "
                   "differs, and each keyframe with the state captured at its frame (slow: a test of the keeping)");
  std::string viewFile, viewOut;
  CLI::App* view = app.add_subcommand("view", "Write a trace as one self-contained replay page");
  view->add_option("FILE", viewFile, "The trace")->required();
  view->add_option("-o,--output", viewOut, "The page to write (.html)")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help and --version by throwing. exit() prints the text and returns 0
    // for those; its various error codes are all folded into 2.
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  try {
    if (check->parsed()) return Check(checkDir);
    if (*replay) return hedgerow::runner::Replay(replayFile, replayContent, stdout, checkHashes);
    if (*view) {
      std::string error = hedgerow::runner::WriteViewPage(viewFile, viewOut);
      if (!error.empty()) {
        std::fprintf(stderr, "hedgerow: %s\n", error.c_str());
        return 2;
      }
      return 0;
    }
    return Play(options, script, demo, trace);
  } catch (const hedgerow::runner::UsageError& e) {
    // Handlers are tried in order, so the specific types have to stand before std::exception to
    // keep their own exit codes.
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
