#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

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

// Each clip list read so far, parsed, with the text it was parsed from: a scene names clips in
// many fields, and parsing the list again for each was most of the time such a scene took to
// build. The file is still read every time, so a changed list is seen at once.
struct KeptList {
  std::string text;
  std::shared_ptr<const ClipCatalogue> catalogue;
};

std::shared_ptr<const ClipCatalogue> CatalogueAt(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ContentError(path + ": cannot be read");
  std::stringstream read;
  read << in.rdbuf();
  std::string text = std::move(read).str();
  static std::mutex mutex;
  static std::map<std::string, KeptList> kept;
  std::lock_guard<std::mutex> lock(mutex);
  KeptList& list = kept[path];
  if (!list.catalogue || list.text != text) {
    list.catalogue.reset();
    list.catalogue = std::make_shared<const ClipCatalogue>(ClipCatalogue::FromText(path, text));
    list.text = std::move(text);
  }
  return list.catalogue;
}

}  // namespace

// The loader reaches the content folder but not the engine, so the check is against the folder's
// clips.json; clips that exist only in code cannot be named by a scene.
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
  std::shared_ptr<const ClipCatalogue> catalogue;
  try {
    catalogue = CatalogueAt(list);
  } catch (const ContentError& e) {
    c.Fail("clip \"" + name + "\" cannot be checked: " + e.what());
  }
  if (!catalogue->Has(name)) c.Fail("unknown clip \"" + name + "\" (not listed in " + list + ")");
  v.name = std::move(name);
}

}  // namespace hedgerow
