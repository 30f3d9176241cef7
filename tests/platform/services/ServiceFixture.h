#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

namespace hedgerow::test {

// What every service needs: a log, a stepped real time, its clock and a journal.
struct ServiceParts {
  Log log;
  double realTime = 0;
  ServiceClock clock{[this] { return realTime; }};
  ServiceJournal journal;
};

inline std::string ServiceData(const std::string& relative) {
  return std::string(HEDGEROW_TEST_DIR) + "/data/services/" + relative;
}

}  // namespace hedgerow::test
