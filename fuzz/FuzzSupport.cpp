#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/CoreRuntime.h"
#include "game/RegisterGame.h"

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

std::unique_ptr<Engine> GameEngine() {
  EngineOptions options;
  options.contentDir = HEDGEROW_CONTENT_DIR;
  options.seed = 7;
  auto engine = std::make_unique<Engine>(options);
  ResetGameStatics();
  RegisterGameComponents(engine->Types());
  CoreRuntime::Attach(*engine);
  return engine;
}

void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace hedgerow::fuzz
