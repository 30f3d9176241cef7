/*
 * Reads a whole file into memory as bytes and hands the text to Content::Parse, with the path
 * passed along for its messages; a file that cannot be opened throws ContentError with the
 * system's reason.
 */
#include "platform/services/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/engine/Content.h"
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

nlohmann::json JsonFile::Parse(const std::string& path, const std::string& text) { return Content::Parse(path, text); }

}  // namespace hedgerow
