/*
 * Holds the state of one content check: the engine, the built scenes and the list of errors.
 * Passes run in order and report through Fail or FailAt, which add to the list without stopping
 * the run.
 */
#include "game/ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include "game/RegisterGame.h"

namespace hedgerow {

namespace fs = std::filesystem;

// A loader's error has no file here because its message already names the place, so it is returned
// unchanged.
std::string ContentCheck::Error::Text() const {
  if (file.empty()) return message;
  return file + ": at " + (pointer.empty() ? "/" : pointer) + ": " + message;
}

ContentCheck::ContentCheck(const std::string& contentDir) : root_(contentDir) {
  EngineOptions options;
  options.contentDir = contentDir;
  engine_ = std::make_unique<Engine>(options);
  // Must come before any building, since scenes name components by their registered class names.
  RegisterGameComponents(engine_->Types());
}

ContentCheck::~ContentCheck() {
  // Built objects refer to the engine: they go first.
  scenes_.clear();
}

size_t ContentCheck::Run(const std::vector<Pass>& passes) {
  for (auto& pass : passes) pass.run(*this);
  // Counts everything collected so far, not just the errors of this call.
  return errors_.size();
}

// A missing folder yields an empty list, because the error code overload does not throw. Sorting
// makes the order of reports repeatable.
std::vector<std::string> ContentCheck::FileNames(const std::string& folder) const {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(root_ + "/" + folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

void ContentCheck::Fail(const std::string& file, const std::string& pointer, const std::string& message) {
  errors_.push_back({file, pointer, message});
}

void ContentCheck::Fail(const ContentError& error) { errors_.push_back({"", "", error.what()}); }

void ContentCheck::FailAt(const Scene& scene, const void* objectOrComponent, const std::string& subPointer,
                          const std::string& message) {
  std::optional<SceneBuilder::Source> s = scene.builder->SourceOf(objectOrComponent);
  // With no recorded source, the error still names the scene's file.
  if (!s) {
    Fail(scene.file, "", message);
    return;
  }
  Fail(s->file, s->pointer + subPointer, message + s->note);
}

}  // namespace hedgerow
