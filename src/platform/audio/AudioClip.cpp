#include "platform/audio/AudioClip.h"

#include <filesystem>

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

}  // namespace

// The loader reaches the content folder but not the engine, so the check is against the folder's
// clips.json; clips that exist only in code cannot be named by a scene. The list is read once per
// build, however many fields name clips, and again by the next build, which sees any change to it.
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
  std::string list = ClipCatalogue::FileIn(ContentRootOf(c.file));
  const ClipCatalogue* catalogue = nullptr;
  try {
    catalogue = &c.Once<ClipCatalogue>(list, [&] { return ClipCatalogue::ReadFile(list); });
  } catch (const ContentError& e) {
    c.Fail("clip \"" + name + "\" cannot be checked: " + e.what());
  }
  if (!catalogue->Has(name)) c.Fail("unknown clip \"" + name + "\" (not listed in " + list + ")");
  v.name = std::move(name);
}

}  // namespace hedgerow
