#pragma once
#include <string>
#include <vector>

namespace hedgerow {

// The localisation table service: a current language chosen by name, and translation of a key
// with fallback: the current language's text, else English, else the key itself. Main thread only.
class LocalizationService {
 public:
  virtual ~LocalizationService() = default;

  // False, and no change, for a language without a table.
  virtual bool SetLanguage(const std::string& name) = 0;
  // "English" until another language is set.
  virtual const std::string& CurrentLanguage() const = 0;
  // Names of the languages that have a table, sorted.
  virtual std::vector<std::string> Languages() const = 0;
  virtual bool HasLanguage(const std::string& name) const = 0;
  virtual std::string Translate(const std::string& key) const = 0;
};

}  // namespace hedgerow
