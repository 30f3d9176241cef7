/*
 * Reads a clip list strictly and answers lookups of clip lengths. ReadFile joins ReadText and
 * FromText, which also stand alone so that a caller can compare the text before parsing it. A
 * failed check throws with the file and place, so a half-read catalogue is not returned.
 */
#include "platform/audio/ClipCatalogue.h"

#include <fstream>
#include <sstream>

#include "platform/engine/Content.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Json.h"

namespace hedgerow {

std::string ClipCatalogue::FileIn(const std::string& contentRoot) { return contentRoot + "/clips.json"; }

ClipCatalogue ClipCatalogue::ReadFile(const std::string& path) { return FromText(path, ReadText(path)); }

std::string ClipCatalogue::ReadText(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ContentError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

ClipCatalogue ClipCatalogue::FromText(const std::string& path, const std::string& text) {
  Json doc = Content::Parse(path, text);
  // Always throws, so the code after each check may rely on its having passed.
  auto fail = [&](const std::string& where, const std::string& what) {
    throw ContentError(path + ": at " + where + ": " + what);
  };
  // The order matters: "clips" is looked up only once the document is known to be an object that
  // has it.
  if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array())
    fail("/", "expected {\"clips\": [{\"name\": ..., \"length\": ...}]}");
  // A misspelt key is reported rather than ignored.
  for (auto& [key, value] : doc.items())
    if (key != "clips" && key != "comment") fail("/" + key, "unknown key \"" + key + "\"");
  ClipCatalogue out;
  const Json& clips = doc["clips"];
  for (size_t i = 0; i < clips.size(); ++i) {
    // Counted from 0, so the third clip is at "/clips/2".
    std::string at = "/clips/" + std::to_string(i);
    const Json& c = clips[i];
    if (!c.is_object()) fail(at, "expected {\"name\": ..., \"length\": ...}");
    for (auto& [key, value] : c.items())
      if (key != "name" && key != "length" && key != "comment")
        fail(at + "/" + key, "unknown clip key \"" + key + "\"");
    if (!c.contains("name") || !c["name"].is_string() || c["name"].get<std::string>().empty())
      fail(at + "/name", "a clip needs a name");
    std::string name = c["name"].get<std::string>();
    // Caught here because Add would replace the earlier length without a word.
    if (out.Has(name)) fail(at + "/name", "clip \"" + name + "\" is listed twice");
    if (!c.contains("length") || !c["length"].is_number() || c["length"].get<double>() < 0.0)
      fail(at + "/length", "a clip needs a length in seconds, 0 or more");
    out.Add(name, c["length"].get<double>());
  }
  return out;
}

void ClipCatalogue::Add(const std::string& name, double lengthSeconds) {
  // A length of -1 becomes 0. Audio::SetMainTime clamps between 0 and the length, which needs a
  // length that is not negative.
  lengths_[name] = lengthSeconds < 0.0 ? 0.0 : lengthSeconds;
}

// An empty result means an unknown clip; a known clip may well have length 0.
std::optional<double> ClipCatalogue::Length(const std::string& name) const {
  auto it = lengths_.find(name);
  if (it == lengths_.end()) return std::nullopt;
  return it->second;
}

// Sorted by name, as the map keeps its keys in order.
std::vector<std::string> ClipCatalogue::Names() const {
  std::vector<std::string> out;
  for (auto& [name, length] : lengths_) out.push_back(name);
  return out;
}

}  // namespace hedgerow
