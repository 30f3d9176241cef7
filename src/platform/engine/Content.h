#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"

namespace hedgerow {

// The shipped files: scenes, templates and the scene catalogue, read from one folder, plus any
// texts a test adds in memory. Names never reach outside the folder. An empty root is no folder
// at all: only what was added in memory exists.
class Content {
 public:
  explicit Content(std::string root);
  ~Content();  // out of line: the cache holds values of a type this header only declares
  const std::string& Root() const { return root_; }
  bool HasFolder() const { return !root_.empty(); }

  // The catalogue (scenes.json: {"scenes": [names in build order]}) gives scenes their indices.
  int SceneIndex(const std::string& name) const;  // -1 when not listed
  std::string SceneName(int index) const;         // "" when out of range
  bool HasScene(const std::string& name) const;
  bool HasTemplate(const std::string& name) const;
  Json ReadScene(const std::string& name) const;  // throws ContentError
  // A scene added in memory is parsed once and shared until it is added again; a file is read
  // and parsed anew each time (a changed file is what the next load builds). Throws ContentError.
  std::shared_ptr<const Json> SceneDocument(const std::string& name) const;
  // Whether SceneDocument keeps what it returns (the caller may not free entries as it reads).
  bool KeepsScene(const std::string& name) const { return memoryScenes_.count(name) != 0; }
  const Json& ReadTemplate(const std::string& name);  // cached; throws ContentError
  // The same document, shared: it outlives a later AddTemplate of that name.
  std::shared_ptr<const Json> TemplateDocument(const std::string& name);
  std::string SceneFile(const std::string& name) const;
  std::string TemplateFile(const std::string& name) const;
  // Record sets shared by several scenes (records/NAME.json).
  bool HasRecords(const std::string& name) const;
  Json ReadRecords(const std::string& name) const;  // throws ContentError
  std::string RecordsFile(const std::string& name) const;

  void AddScene(const std::string& name, const std::string& jsonText);
  void AddTemplate(const std::string& name, const std::string& jsonText);
  void AddRecords(const std::string& name, const std::string& jsonText) { memoryRecords_[name] = jsonText; }
  void SetCatalogue(std::vector<std::string> scenes) { catalogue_ = std::move(scenes); }

  // Whether `file`, every symbolic link resolved, lies within the folder `root`.
  static bool IsInside(const std::string& root, const std::string& file);
  // A safe content name: letters, digits, space, '_', '-', '.', never "..".
  static bool ValidName(const std::string& name);
  // Parses JSON; any failure (syntax, a number out of range, the limits below) is a ContentError
  // naming the file, line and column.
  static Json Parse(const std::string& file, const std::string& text);
  // Far beyond any shipped file; they keep hostile content from exhausting memory or the stack.
  static constexpr size_t kMaxFileBytes = 16u << 20;
  static constexpr size_t kMaxNesting = 128;

 private:
  Json ReadFile(const std::string& kind, const std::string& file, const std::map<std::string, std::string>& memory,
                const std::string& name) const;

  std::string root_;
  std::vector<std::string> catalogue_;
  std::map<std::string, std::string> memoryScenes_, memoryTemplates_, memoryRecords_;
  std::map<std::string, std::shared_ptr<const Json>> templateCache_;
  mutable std::map<std::string, std::shared_ptr<const Json>> sceneCache_;  // memory scenes only
};

}  // namespace hedgerow
