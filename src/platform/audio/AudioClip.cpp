#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <memory>

#include "platform/audio/ClipCatalogue.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Json.h"

namespace hedgerow {

namespace {

// Scenes and templates sit in "<root>/scenes" and "<root>/templates"; the clip list in "<root>".
std::string ContentRootOf(const std::string& file) {
  std::filesystem::path dir = std::filesystem::path(file).parent_path();
  std::string leaf = dir.filename().string();
  if (leaf == "scenes" || leaf == "templates") dir = dir.parent_path();
  return dir.string();
}

// A content folder's clip list as read, with the text it was read from: a later build whose file
// still says the same takes it again instead of parsing it anew.
struct ClipList {
  std::string path;
  std::string text;
  ClipCatalogue clips;
};

// The list a file's fields check against, worked out once per file of the build.
struct ClipsOfFile {
  std::shared_ptr<const ClipList> list;
};

std::shared_ptr<const ClipList> ReadList(const LoadContext& c, const std::string& path) {
  std::string text = ClipCatalogue::ReadText(path);
  if (auto before = c.Earlier<ClipList>(path); before && before->text == text) return before;
  ClipCatalogue clips = ClipCatalogue::FromText(path, text);
  return std::make_shared<const ClipList>(ClipList{path, std::move(text), std::move(clips)});
}

}  // namespace

// The loader reaches the content folder but not the engine, so the check is against the folder's
// clips.json; clips that exist only in code cannot be named by a scene. The list is read once per
// build, however many fields name clips, and again by the next build, which sees any change to it
// (and parses it again only when its text changed).
void FieldTraits<AudioClip>::Read(AudioClip& v, const Json& j, LoadContext& c) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) c.Fail("expected a clip name");
  std::string name = j.get<std::string>();
  if (name.empty()) {
    v = {};
    return;
  }
  const ClipList* list = nullptr;
  try {
    list = c.Once<ClipsOfFile>(c.file, [&] {
              std::string path = ClipCatalogue::FileIn(ContentRootOf(c.file));
              return ClipsOfFile{c.OnceShared<ClipList>(path, [&] { return ReadList(c, path); })};
            }).list.get();
  } catch (const ContentError& e) {
    c.Fail("clip \"" + name + "\" cannot be checked: " + e.what());
  }
  if (!list->clips.Has(name)) c.Fail("unknown clip \"" + name + "\" (not listed in " + list->path + ")");
  v.name = std::move(name);
}

}  // namespace hedgerow
