#include "platform/engine/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Json.h"

namespace hedgerow {

namespace fs = std::filesystem;

Content::~Content() = default;

Content::Content(std::string root) : root_(std::move(root)) {
  std::string catalogue = root_ + "/scenes.json";
  std::ifstream in(catalogue);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  Json doc = Parse(catalogue, text.str());
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw ContentError(catalogue + ": at /scenes: expected a list of scene names");
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    const Json& n = doc["scenes"][i];
    if (!n.is_string() || !ValidName(n.get<std::string>()))
      throw ContentError(catalogue + ": at /scenes/" + std::to_string(i) + ": expected a scene name");
    catalogue_.push_back(n.get<std::string>());
  }
}

bool Content::ValidName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ' ||
              ch == '_' || ch == '-' || ch == '.';
    if (!ok) return false;
  }
  return name[0] != '.' && name[0] != ' ';
}

Json Content::Parse(const std::string& file, const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    auto colon = what.rfind(": ");
    throw ContentError(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": not valid JSON (" +
                       (colon == std::string::npos ? what : what.substr(colon + 2)) + ")");
  }
}

int Content::SceneIndex(const std::string& name) const {
  for (size_t i = 0; i < catalogue_.size(); ++i)
    if (catalogue_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string Content::SceneName(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= catalogue_.size()) return "";
  return catalogue_[static_cast<size_t>(index)];
}

std::string Content::SceneFile(const std::string& name) const { return root_ + "/scenes/" + name + ".json"; }
std::string Content::TemplateFile(const std::string& name) const { return root_ + "/templates/" + name + ".json"; }

bool Content::HasScene(const std::string& name) const {
  if (!ValidName(name)) return false;
  return memoryScenes_.count(name) || fs::is_regular_file(SceneFile(name));
}

std::string Content::RecordsFile(const std::string& name) const { return root_ + "/records/" + name + ".json"; }

bool Content::HasRecords(const std::string& name) const {
  if (!ValidName(name)) return false;
  return memoryRecords_.count(name) || fs::is_regular_file(RecordsFile(name));
}

Json Content::ReadRecords(const std::string& name) const {
  return ReadFile("records", RecordsFile(name), memoryRecords_, name);
}

bool Content::HasTemplate(const std::string& name) const {
  if (!ValidName(name)) return false;
  return memoryTemplates_.count(name) || fs::is_regular_file(TemplateFile(name));
}

Json Content::ReadFile(const std::string& kind, const std::string& file,
                       const std::map<std::string, std::string>& memory, const std::string& name) const {
  if (!ValidName(name)) throw ContentError("\"" + name + "\" is not a valid " + kind + " name");
  if (auto it = memory.find(name); it != memory.end()) return Parse(file, it->second);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file + ": cannot read the " + kind + " file");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(file, text.str());
}

Json Content::ReadScene(const std::string& name) const {
  return ReadFile("scene", SceneFile(name), memoryScenes_, name);
}

const Json& Content::ReadTemplate(const std::string& name) {
  if (auto it = templateCache_.find(name); it != templateCache_.end()) return it->second;
  Json doc = ReadFile("template", TemplateFile(name), memoryTemplates_, name);
  return templateCache_.emplace(name, std::move(doc)).first->second;
}

void Content::AddScene(const std::string& name, const std::string& jsonText) {
  memoryScenes_[name] = jsonText;
  if (SceneIndex(name) < 0) catalogue_.push_back(name);
}

void Content::AddTemplate(const std::string& name, const std::string& jsonText) {
  memoryTemplates_[name] = jsonText;
  templateCache_.erase(name);
}

}  // namespace hedgerow
