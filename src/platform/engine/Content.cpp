/*
 * Finds, reads and parses scenes, templates and record sets by name, from texts held in memory or
 * from files under one root folder. A name is checked first, then the memory texts are tried, then
 * the folder, and whatever text is found goes through Parse, which turns a failure into a
 * ContentError with its place. Parsed templates are cached whatever their source, parsed scenes
 * only when they came from memory. Adding a text again drops its cached document, so the next read
 * parses the new one.
 */
#include "platform/engine/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "platform/engine/Json.h"

namespace hedgerow {

namespace fs = std::filesystem;

Content::~Content() = default;

Content::Content(std::string root) : root_(std::move(root)) {
  if (root_.empty()) return;
  std::string catalogue = root_ + "/scenes.json";
  std::ifstream in(catalogue);
  // A folder without a catalogue is allowed: the list stays empty and SceneIndex answers -1 until
  // scenes are added.
  if (!in) return;
  if (!IsInside(root_, catalogue)) throw ContentError(catalogue + ": leads outside the content folder " + root_);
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

// Slashes are not among the accepted characters, so a name cannot add a folder to the paths built
// from it. "a..b", ".x" and an empty name are refused, and 128 characters is the longest accepted.
bool Content::ValidName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ' ||
              ch == '_' || ch == '-' || ch == '.';
    if (!ok) return false;
  }
  return name[0] != '.' && name[0] != ' ';
}

namespace {

// Line and column (both from 1) of a byte offset.
std::string Place(const std::string& text, size_t offset) {
  // Columns count bytes, so a character of several bytes moves the column by several. In "a\nbc",
  // offset 3 gives 2:2; an offset past the end gives the place just after the text.
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// Where the nesting first goes past the limit, counted outside strings.
size_t TooDeepAt(const std::string& text, size_t limit) {
  // The parser's callbacks carry no offset, so the text is scanned again to find the bracket.
  // Brackets inside strings do not count, and a backslash hides the quote after it. With a limit
  // of 128, the 129th open bracket is the one returned.
  size_t depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '{' || ch == '[') {
      if (++depth > limit) return i;
    } else if ((ch == '}' || ch == ']') && depth > 0) {
      --depth;
    }
  }
  return text.size();
}

// The library's DOM builder, but every error (syntax, a number out of range, nesting too deep)
// is kept with its byte offset instead of thrown without one.
class LimitedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  // The false tells the library's builder not to throw, so failures come back through parse_error
  // and a false result.
  explicit LimitedDomParser(Json& root) : json_sax_dom_parser(root, false) {}

  // Returning false from a callback makes sax_parse stop. Enter is tested first, so a level past
  // the limit never reaches the builder.
  bool start_object(std::size_t len) { return Enter() && json_sax_dom_parser::start_object(len); }
  bool end_object() { return Leave() && json_sax_dom_parser::end_object(); }
  bool start_array(std::size_t len) { return Enter() && json_sax_dom_parser::start_array(len); }
  bool end_array() { return Leave() && json_sax_dom_parser::end_array(); }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    // A syntax error points at the character that broke it; a bad number at its first digit.
    size_t back = std::is_same_v<Exception, nlohmann::detail::parse_error> ? 1 : token.size();
    // The position counts the bytes read so far. A syntax error at position 5 gives offset 4; a
    // number of five characters ending at position 9 also gives 4, its first digit. The test keeps
    // the unsigned subtraction from wrapping.
    offset = position < back ? 0 : position - back;
    std::string what = ex.what();
    auto bracket = what.find("] ");
    // Cuts the library's bracketed error tag, and for syntax errors also the text up to the last
    // colon, since the caller adds its own line and column.
    message = bracket == std::string::npos ? what : what.substr(bracket + 2);
    auto colon = message.rfind(": ");
    if (std::is_same_v<Exception, nlohmann::detail::parse_error> && colon != std::string::npos)
      message = message.substr(colon + 2);
    return false;
  }

  bool tooDeep = false;
  size_t offset = 0;
  std::string message;

 private:
  bool Enter() {
    if (++depth_ <= Content::kMaxNesting) return true;
    tooDeep = true;
    return false;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  size_t depth_ = 0;
};

}  // namespace

Json Content::Parse(const std::string& file, const std::string& text) {
  // Size is checked before any parsing, so an oversized text costs no document.
  if (text.size() > kMaxFileBytes)
    throw ContentError(file + ": the file is " + std::to_string(text.size()) + " bytes, more than the " +
                       std::to_string(kMaxFileBytes) + " a content file may have");
  Json doc;
  LimitedDomParser parser(doc);
  if (Json::sax_parse(text, &parser)) return doc;
  // Depth has to be looked at first: such a stop sets no offset or message.
  if (parser.tooDeep)
    throw ContentError(file + ":" + Place(text, TooDeepAt(text, kMaxNesting)) + ": nested deeper than " +
                       std::to_string(kMaxNesting) + " levels");
  throw ContentError(file + ":" + Place(text, parser.offset) + ": not valid JSON (" + parser.message + ")");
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

bool Content::IsInside(const std::string& root, const std::string& file) {
  // Both resolved, symbolic links and all: a link inside the folder may point anywhere.
  std::error_code ec;
  // canonical needs an existing path, so a missing file counts as not inside.
  fs::path real = fs::canonical(file, ec);
  if (ec) return false;
  fs::path base = fs::canonical(root, ec);
  if (ec) return false;
  fs::path rel = real.lexically_relative(base);
  return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

bool Content::HasScene(const std::string& name) const {
  if (!ValidName(name)) return false;
  return memoryScenes_.count(name) ||
         (HasFolder() && fs::is_regular_file(SceneFile(name)) && IsInside(root_, SceneFile(name)));
}

std::string Content::RecordsFile(const std::string& name) const { return root_ + "/records/" + name + ".json"; }

bool Content::HasRecords(const std::string& name) const {
  if (!ValidName(name)) return false;
  return memoryRecords_.count(name) || (HasFolder() && fs::is_regular_file(RecordsFile(name)));
}

Json Content::ReadRecords(const std::string& name) const {
  return ReadFile("records", RecordsFile(name), memoryRecords_, name);
}

bool Content::HasTemplate(const std::string& name) const {
  if (!ValidName(name)) return false;
  // A template read once is kept as read (its file was checked then), so a scene of thousands of
  // instances asks the file system once.
  return memoryTemplates_.count(name) || templateCache_.count(name) ||
         (HasFolder() && fs::is_regular_file(TemplateFile(name)) && IsInside(root_, TemplateFile(name)));
}

Json Content::ReadFile(const std::string& kind, const std::string& file,
                       const std::map<std::string, std::string>& memory, const std::string& name) const {
  if (!ValidName(name)) throw ContentError("\"" + name + "\" is not a valid " + kind + " name");
  // A text in memory wins over a file of the same name; the file's path still serves to name the
  // place of an error.
  if (auto it = memory.find(name); it != memory.end()) return Parse(file, it->second);
  if (!HasFolder()) throw ContentError("no " + kind + " \"" + name + "\": the engine was given no content folder");
  // IsInside is also false for a missing file, so existence is asked first; otherwise a missing
  // file would be reported as leading outside the folder.
  if (fs::exists(file) && !IsInside(root_, file))
    throw ContentError(file + ": the " + kind + " file leads outside the content folder " + root_);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file + ": cannot read the " + kind + " file");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(file, text.str());
}

Json Content::ReadScene(const std::string& name) const {
  // A kept scene is copied out of the shared document, so the caller may change its copy.
  if (KeepsScene(name)) return *SceneDocument(name);
  return ReadFile("scene", SceneFile(name), memoryScenes_, name);
}

std::shared_ptr<const Json> Content::SceneDocument(const std::string& name) const {
  if (auto it = sceneCache_.find(name); it != sceneCache_.end()) return it->second;
  auto doc = std::make_shared<const Json>(ReadFile("scene", SceneFile(name), memoryScenes_, name));
  if (KeepsScene(name)) sceneCache_.emplace(name, doc);
  return doc;
}

// The reference is into the cached document, so it must not be used after an AddTemplate of that
// name unless a shared copy is held.
const Json& Content::ReadTemplate(const std::string& name) { return *TemplateDocument(name); }

std::shared_ptr<const Json> Content::TemplateDocument(const std::string& name) {
  if (auto it = templateCache_.find(name); it != templateCache_.end()) return it->second;
  auto doc = std::make_shared<const Json>(ReadFile("template", TemplateFile(name), memoryTemplates_, name));
  return templateCache_.emplace(name, std::move(doc)).first->second;
}

void Content::AddScene(const std::string& name, const std::string& jsonText) {
  memoryScenes_[name] = jsonText;
  // Callers holding the old document keep it; the next SceneDocument parses the new text.
  sceneCache_.erase(name);
  // A scene already listed keeps its index, and a new one goes to the end.
  if (SceneIndex(name) < 0) catalogue_.push_back(name);
}

void Content::AddTemplate(const std::string& name, const std::string& jsonText) {
  memoryTemplates_[name] = jsonText;
  templateCache_.erase(name);
}

}  // namespace hedgerow
