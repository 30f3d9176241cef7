#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hedgerow {

// Clip names and lengths in seconds. The shipped list is content/clips.json:
// {"clips": [{"name": "gunshot", "length": 0.6}, ...]}; tests may add clips in code.
class ClipCatalogue {
 public:
  // Throws ContentError naming the file and the place in it.
  static ClipCatalogue ReadFile(const std::string& path);
  // The file's text; throws ContentError when it cannot be read.
  static std::string ReadText(const std::string& path);
  // The same for a list's text already read from `path`.
  static ClipCatalogue FromText(const std::string& path, const std::string& text);
  // Where a content folder keeps its clip list.
  static std::string FileIn(const std::string& contentRoot);

  // Adds a clip or changes the length of a known one.
  void Add(const std::string& name, double lengthSeconds);
  bool Has(const std::string& name) const { return lengths_.count(name) != 0; }
  std::optional<double> Length(const std::string& name) const;
  std::vector<std::string> Names() const;
  size_t Size() const { return lengths_.size(); }

 private:
  std::map<std::string, double> lengths_;
};

}  // namespace hedgerow
