/*
 * Loads translation tables from a folder and answers key lookups from them. Load has ReadTable
 * check each JSON file, collects the results in a local map and swaps that in at the end;
 * SetLanguage and Translate then work on the map in force. The chosen language is kept as a name,
 * not as a pointer to a table, so it survives a reload. Loads, language changes and translations
 * are journalled.
 */
#include "platform/services/LocalizationStandIn.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/Content.h"
#include "platform/engine/ContentError.h"
#include "platform/services/JsonFile.h"

namespace hedgerow {

namespace fs = std::filesystem;

namespace {
const char* const kService = "localization";
const char* const kFallback = "English";
}  // namespace

LocalizationStandIn::LocalizationStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal)
    : log_(log), clock_(clock), journal_(journal) {}

void LocalizationStandIn::Record(const std::string& call, const std::string& detail) const {
  journal_.Record(kService, call, detail, clock_.RealTime());
}

// Returns the table and hands the language name back through the second parameter. Any fault
// throws, so a caller never gets a partly read table.
LocalizationStandIn::Table LocalizationStandIn::ReadTable(const std::string& path, std::string& language) {
  nlohmann::json doc = JsonFile::Read(path);
  if (!doc.is_object()) throw ContentError(path + ": expected an object with \"language\" and \"texts\"");
  // Unknown fields are refused before the required ones are checked, so a misspelt "text" is
  // reported by its own name rather than as a missing "texts".
  for (auto& item : doc.items()) {
    const std::string& field = item.key();
    if (field != "language" && field != "texts" && field != "comment")
      throw ContentError(path + ": unknown field \"" + field + "\" (expected \"language\", \"texts\", \"comment\")");
  }
  // Testing contains first matters: operator[] on a non-const JSON object would insert a null for
  // a missing key.
  if (!doc.contains("language") || !doc["language"].is_string())
    throw ContentError(path + ": \"language\" must be the language's name as a text");
  language = doc["language"].get<std::string>();
  // The file name is how people find a language's table; a mismatch is a mistake waiting to happen.
  std::string stem = fs::path(path).stem().string();
  if (language != stem)
    throw ContentError(path + ": \"language\" is \"" + language + "\" but the file is named for \"" + stem + "\"");
  if (!doc.contains("texts") || !doc["texts"].is_object())
    throw ContentError(path + ": \"texts\" must be an object of key to translated text");
  Table table;
  for (auto& [key, text] : doc["texts"].items()) {
    if (!text.is_string()) throw ContentError(path + ": texts/\"" + key + "\": the translation must be a text");
    table[key] = text.get<std::string>();
  }
  return table;
}

// Only files directly in the folder count, not those in subfolders. An empty folder is no error:
// it leaves no tables at all, and Translate then returns keys.
void LocalizationStandIn::Load(const std::string& folder) {
  Record("Load", folder);
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) throw ContentError(folder + ": cannot read the translation folder (" + ec.message() + ")");
  std::vector<std::string> files;
  for (auto& entry : it)
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path().string());
  // Directory order is unspecified; sorting makes the load order, and so which of several bad
  // files is reported, the same on each run.
  std::sort(files.begin(), files.end());

  // Everything is read before anything is replaced, so a bad file leaves the old tables.
  std::map<std::string, Table> tables;
  for (auto& file : files) {
    // A regular-file check follows symbolic links, so a link in the folder can get this far while
    // its target lies elsewhere.
    if (!Content::IsInside(folder, file))
      throw ContentError(file + ": the translation table leads outside the folder " + folder);
    std::string language;
    Table table = ReadTable(file, language);
    // ReadTable has matched the name to the file's stem, so two files of one folder cannot
    // overwrite each other's table.
    tables[language] = std::move(table);
  }
  // current_ is left alone. If its language is gone from the new tables, Translate falls back to
  // English until another is set.
  tables_ = std::move(tables);
  if (!tables_.empty() && !tables_.count(kFallback))
    log_.Warning("Localization: " + folder + " has no English table; untranslated keys will show as keys");
  log_.Info(fmt::format("Localization: loaded {} languages from {}", tables_.size(), folder));
}

bool LocalizationStandIn::SetLanguage(const std::string& name) {
  bool known = tables_.count(name) > 0;
  Record("SetLanguage", name + (known ? "" : " (unknown, kept " + current_ + ")"));
  if (known) current_ = name;
  return known;
}

std::vector<std::string> LocalizationStandIn::Languages() const {
  std::vector<std::string> names;
  for (auto& [name, table] : tables_) names.push_back(name);
  return names;
}

// With French current, a key whose French text is missing or empty gives the English text, and if
// that is missing or empty too, the key itself. The journal entry names which of the three was
// used.
std::string LocalizationStandIn::Translate(const std::string& key) const {
  auto lookup = [&](const std::string& language) -> const std::string* {
    auto t = tables_.find(language);
    if (t == tables_.end()) return nullptr;
    auto e = t->second.find(key);
    return e == t->second.end() || e->second.empty() ? nullptr : &e->second;
  };
  std::string result;
  std::string from;
  if (auto* text = lookup(current_)) {
    result = *text;
    from = current_;
  } else if (auto* english = lookup(kFallback)) {
    result = *english;
    from = kFallback;
  } else {
    result = key;
    from = "key";
  }
  Record("Translate", fmt::format("\"{}\" -> \"{}\" ({})", key, result, from));
  return result;
}

}  // namespace hedgerow
