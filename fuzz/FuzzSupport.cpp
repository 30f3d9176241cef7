#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/CoreRuntime.h"
#include "game/RegisterGame.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow::fuzz {

namespace {
// Removed when the process ends normally; a crashed run leaves it for a look.
struct ScratchFolder {
  std::string path;
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::string& Scratch() {
  static const ScratchFolder folder{[] {
    // Memory-backed where there is such a folder: the store syncs every commit, and a disk would
    // make that the whole cost of a run.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
    auto path = base / ("hedgerow-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }()};
  return folder.path;
}

std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = Scratch() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

namespace {
constexpr uint64_t kSeed = 7;
constexpr const char* kBlankScene = "FuzzBlank";
}  // namespace

Engine& GameEngine() {
  static Engine* engine = [] {
    EngineOptions options;
    options.contentDir = HEDGEROW_CONTENT_DIR;
    options.seed = kSeed;
    auto* e = new Engine(options);  // kept to the end: the game's statics point into it
    ResetGameStatics();
    RegisterGameComponents(e->Types());
    CoreRuntime::Attach(*e);
    e->GetContent().AddScene(kBlankScene, R"({"objects": []})");
    if (std::getenv("HEDGEROW_FUZZ_LOG"))
      e->GetLog().AddSink(
          [](const LogLine& line) { std::fprintf(stderr, "%s: %s\n", LogLevelName(line.level), line.text.c_str()); });
    return e;
  }();
  return *engine;
}

size_t Written(const Log& log) { return log.Count() + log.Dropped(); }

void Play(Engine& engine, int frames) { engine.StepFrames(frames, 1.0 / 30); }

void Clear(Engine& engine) {
  if (!engine.LoadScene(kBlankScene)) Broken("the blank scene did not load");
  engine.Step(1.0 / 30);
  if (engine.ActiveSceneName() != kBlankScene || engine.RootCount() != 0) Broken("the last scene was not unloaded");
  engine.Store().DeleteAll();
  engine.Store().EndFrame();
  engine.SetTimeScale(1.0);
  engine.GetRandom().Seed(kSeed);
  engine.GetLog().Clear();
}

void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace hedgerow::fuzz
