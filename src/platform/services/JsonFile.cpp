#include "platform/services/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/engine/ContentError.h"

namespace hedgerow {

nlohmann::json JsonFile::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path + ": cannot read file (" + std::strerror(errno) + ")");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ContentError(path + ": cannot read file");
  return Parse(path, text.str());
}

nlohmann::json JsonFile::Parse(const std::string& path, const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser reports a byte offset; people fix files by line and column.
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    auto colon = what.rfind(": ");
    throw ContentError(path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": not valid JSON (" +
                       (colon == std::string::npos ? what : what.substr(colon + 2)) + ")");
  }
}

}  // namespace hedgerow
