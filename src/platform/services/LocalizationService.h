#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

namespace hedgerow {

// The localisation table service: one translation table per language, loaded from a folder of
// JSON files (content/lang/README.md describes the format), a current language chosen by name,
// and translation of a key with fallback: the current language's text, else English, else the
// key itself. An empty text counts as not translated yet. Main thread only.
class LocalizationService {
 public:
  LocalizationService(Log& log, const ServiceClock& clock, ServiceJournal& journal);

  // Loads every *.json file of the folder, replacing the tables loaded before. A file that
  // cannot be used throws ContentError naming the file (and line and column for bad JSON, or
  // the key for a bad entry); the tables in force then stay as they were.
  void Load(const std::string& folder);

  // False, and no change, for a language without a table.
  bool SetLanguage(const std::string& name);
  // "English" until another language is set.
  const std::string& CurrentLanguage() const { return current_; }
  // Names of the loaded languages, sorted.
  std::vector<std::string> Languages() const;
  bool HasLanguage(const std::string& name) const { return tables_.count(name) > 0; }
  std::string Translate(const std::string& key) const;

 private:
  using Table = std::map<std::string, std::string>;
  static Table ReadTable(const std::string& path, std::string& language);
  void Record(const std::string& call, const std::string& detail) const;

  Log& log_;
  const ServiceClock& clock_;
  ServiceJournal& journal_;
  std::map<std::string, Table> tables_;
  std::string current_ = "English";
};

}  // namespace hedgerow
