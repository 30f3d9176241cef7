// A runner script from outside, played from the first scene. Lines that would only make the run
// long (a wait of minutes, a long fight) are shortened, and an input stops once it has played its
// frames: length is not what is being tried. The scripts play on a content folder of their own
// (fuzz/content: a small menu and a field, placed from the shipped templates): building a shipped
// scene costs a hundred scripts, and the scene target fuzzes those already.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Aiming.h"
#include "FuzzSupport.h"
#include "GameCommands.h"
#include "Runner.h"
#include "platform/input/Input.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"

namespace {

using namespace hedgerow::runner;

constexpr size_t kMaxLines = 40;
constexpr uint64_t kMaxFrames = 60;
constexpr const char* kBlank = "FuzzBlank";

// Half a second at most where a line names its own length; "aim" and "shoot" keep their own limit.
std::string Shortened(const std::string& line) {
  auto words = SplitCommand(line);
  if (words.empty()) return "";
  const std::string& cmd = words[0];
  auto longer = [&](size_t at, double most) {
    return words.size() <= at || !(std::strtod(words[at].c_str(), nullptr) <= most);
  };
  if (cmd == "wait") return words.size() == 2 && !longer(1, 0.5) ? line : "wait 0.5";
  if (cmd == "frames") return "frames 2";
  if (cmd == "fight") return "fight 0.5";
  if (cmd == "walk" && words.size() >= 2 && longer(2, 0.5)) return "walk \"" + words[1] + "\" 0.5";
  if (cmd == "expect" && words.size() == 3 && words[1] == "allocations" && longer(2, 2)) return "expect allocations 2";
  return line;
}

// Booting the game costs fifty times what a script does, so one runner plays input after input.
// Each input ends with the game back in the first scene with an empty profile (so an input costs
// only what it did, and the next starts where a fresh runner would); one told to quit is replaced.
struct Played {
  std::unique_ptr<Runner> runner;
  uint64_t frames = 0;
};

void Boot(Played& played) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  played.runner.reset();
  RunnerOptions options;
  options.fresh = true;
  options.seed = 7;
  options.json = true;  // the stricter transcript: every line must come out as valid JSON
  options.contentDir = HEDGEROW_FUZZ_CONTENT_DIR;
  played.runner = std::make_unique<Runner>(options, sink);
  AddGameCommands(*played.runner);
  AddAimingCommands(*played.runner);
  played.runner->AddFrameObserver([&played] { ++played.frames; });
  hedgerow::Content& content = played.runner->GetEngine().GetContent();
  content.AddScene(kBlank, R"({"objects": []})");
  auto each = [](const std::string& folder, auto&& add) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream file(entry.path());
      std::stringstream text;
      text << file.rdbuf();
      add(entry.path().stem().string(), text.str());
    }
  };
  // The shipped templates, so that the small scenes place the game's own player and soldier.
  each(std::string(HEDGEROW_CONTENT_DIR) + "/templates",
       [&](const std::string& name, const std::string& text) { content.AddTemplate(name, text); });
  // The small scenes are read once too (their order stays the folder's list): what a scene file
  // costs to find and read is the scene target's, and each input builds at least one of them.
  each(std::string(HEDGEROW_FUZZ_CONTENT_DIR) + "/scenes",
       [&](const std::string& name, const std::string& text) { content.AddScene(name, text); });
  if (!played.runner->Boot()) hedgerow::fuzz::Broken("the shipped game did not boot");
}

void Restart(Played& played) {
  if (played.runner->QuitRequested()) return Boot(played);
  hedgerow::Engine& engine = played.runner->GetEngine();
  // The profile is emptied between the scenes, so that nothing the last one wrote as it ended stays.
  if (!played.runner->Execute("goto " + std::string(kBlank), "fuzz:restart")) hedgerow::fuzz::Broken("no blank scene");
  engine.Store().DeleteAll();
  engine.Store().EndFrame();
  engine.SetTimeScale(1.0);
  engine.GetRandom().Seed(7);
  engine.GetLog().Clear();
  // Nothing held or set on the device, no name joined the input configuration (an "axis" of any
  // name adds one), and the service switches a script sets are as a fresh runner has them.
  engine.System<hedgerow::Input>().Reset();
  engine.StandIns().Ads().SetRewardedAvailable(false);
  engine.StandIns().Application().SetInternetReachable(false);
  // A fresh runner's services have recorded nothing: what one input's scenes asked of them (a
  // banner made and destroyed with each menu) must not pile up for the next. The records are
  // bounded in play, but here they would only grow until a trim, and libFuzzer would read each
  // input that added to them as a possible leak and check the whole heap after it.
  engine.StandIns().Journal().Clear();
  // Nor has it played a sound: "expect played" would find one an earlier input set off.
  played.runner->ForgetSounds();
  std::string first = engine.GetContent().SceneName(0);
  if (!played.runner->Execute("goto " + first, "fuzz:restart") || engine.ActiveSceneName() != first)
    hedgerow::fuzz::Broken("the first scene did not load again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Played played;
  if (!played.runner) Boot(played);
  Runner& runner = *played.runner;
  played.frames = 0;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (size_t n = 1; n <= kMaxLines && played.frames < kMaxFrames && !runner.QuitRequested() && std::getline(in, line);
       ++n)
    runner.Execute(Shortened(line), "fuzz:" + std::to_string(n));
  Restart(played);
  return 0;
}
