#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/LocalizationControl.h"
#include "platform/services/LocalizationService.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"
#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// The localisation stand-in: one translation table per language, loaded from a folder of JSON
// files (content/lang/README.md describes the format). An empty text counts as not translated
// yet. Main thread only.
class LocalizationStandIn final : public LocalizationService, public LocalizationControl {
 public:
  LocalizationStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal);

  // LocalizationService
  bool SetLanguage(const std::string& name) override;
  const std::string& CurrentLanguage() const override { return current_; }
  std::vector<std::string> Languages() const override;
  bool HasLanguage(const std::string& name) const override { return tables_.count(name) > 0; }
  std::string Translate(const std::string& key) const override;

  // LocalizationControl
  void Load(const std::string& folder) override;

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
