#pragma once
#include <string>

#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// What the engine, a test or the runner does to the localisation stand-in: give it its tables.
class LocalizationControl {
 public:
  virtual ~LocalizationControl() = default;

  // Loads every *.json file of the folder, replacing the tables loaded before. A file that
  // cannot be used throws ContentError naming the file (and line and column for bad JSON, or
  // the key for a bad entry); the tables in force then stay as they were.
  virtual void Load(const std::string& folder) = 0;
};

}  // namespace hedgerow
