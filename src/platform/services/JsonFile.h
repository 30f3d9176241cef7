#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace hedgerow {

// Reads the services' data files (translation tables, the remote-configuration server file).
// Failures throw ContentError with a message naming the file and, for bad JSON, line and column.
class JsonFile {
 public:
  static nlohmann::json Read(const std::string& path);
  static nlohmann::json Parse(const std::string& path, const std::string& text);
};

}  // namespace hedgerow
