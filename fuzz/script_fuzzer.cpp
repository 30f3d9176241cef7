// A runner script from outside, played from the first scene. Lines that would only make the run
// long (a wait of minutes, a long fight) are shortened: length is not what is being tried.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Aiming.h"
#include "FuzzSupport.h"
#include "GameCommands.h"
#include "Runner.h"

namespace {

constexpr size_t kMaxLines = 40;

std::string Shortened(const std::string& line) {
  auto words = hedgerow::runner::SplitCommand(line);
  if (words.empty()) return "";
  const std::string& cmd = words[0];
  if (cmd == "wait") return words.size() == 2 && std::strtod(words[1].c_str(), nullptr) <= 0.5 ? line : "wait 0.5";
  if (cmd == "frames") return "frames 2";
  if (cmd == "fight") return "fight 0.5";
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow::runner;
  static std::FILE* sink = std::fopen("/dev/null", "w");
  RunnerOptions options;
  options.fresh = true;
  options.seed = 7;
  options.json = true;  // the stricter transcript: every line must come out as valid JSON
  Runner runner(options, sink);
  AddGameCommands(runner);
  AddAimingCommands(runner);
  if (!runner.Boot()) hedgerow::fuzz::Broken("the shipped game did not boot");
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (size_t n = 1; n <= kMaxLines && !runner.QuitRequested() && std::getline(in, line); ++n)
    runner.Execute(Shortened(line), "fuzz:" + std::to_string(n));
  return 0;
}
