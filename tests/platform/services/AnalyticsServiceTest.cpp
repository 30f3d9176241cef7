/*
 * Checks AnalyticsStandIn, which keeps events in memory and can also append them to a file as one
 * JSON object per line. Each test gets its own temporary folder, logs events, then reads the file,
 * the journal and the in-memory list to see that they agree. Failures reach the caller as
 * std::runtime_error and must leave no event behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "platform/services/AnalyticsStandIn.h"

using namespace hedgerow;
namespace fs = std::filesystem;

namespace {

class Analytics : public ::testing::Test, protected test::ServiceParts {
 protected:
  Analytics() {
    std::string pattern = (fs::path(::testing::TempDir()) / "analytics-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place, so it needs a writable string, which
    // afterwards holds the name of the new folder.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    folder = pattern;
  }
  ~Analytics() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    fs::remove_all(folder, ec);
  }
  std::vector<std::string> FileLines(const fs::path& file) {
    // A file that cannot be opened gives an empty list and no error.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path folder;
  AnalyticsStandIn analytics{log, clock, journal};
};

}  // namespace

TEST_F(Analytics, AppendsOneJsonObjectPerEventToTheOutputFile) {
  fs::path file = folder / "events.jsonl";
  analytics.SetOutputFile(file.string());
  // The clock value at the time of the call ends up in the event's "time" field.
  realTime = 1.5;
  analytics.LogEvent("MainMenu_Play");
  analytics.LogEvent("earn_virtual_currency", "Coins", 1100);
  analytics.LogEvent("item_updrade", "Armor", "level \"2\"");

  // A second session appends after the first.
  AnalyticsStandIn later{log, clock, journal};
  later.SetOutputFile(file.string());
  later.LogEvent("level_started_Chapter_1_3");

  auto lines = FileLines(file);
  ASSERT_EQ(lines.size(), 4u);
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["event"], "MainMenu_Play");
  EXPECT_DOUBLE_EQ(first["time"].get<double>(), 1.5);
  EXPECT_TRUE(first["params"].empty());
  auto earn = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(earn["params"]["Coins"], 1100);
  // The amount must stay an integer in the JSON and not turn into a floating-point number or a
  // string.
  EXPECT_TRUE(earn["params"]["Coins"].is_number_integer());
  // The quotes in the value have to be escaped in the file to come back unchanged from the parser.
  EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["Armor"], "level \"2\"");
  EXPECT_EQ(nlohmann::json::parse(lines[3])["event"], "level_started_Chapter_1_3");

  EXPECT_TRUE(journal.Has("LogEvent", "earn_virtual_currency Coins=1100"));
  EXPECT_TRUE(analytics.Sent("item_updrade"));
  // The file holds four lines from two sessions, but each instance remembers only its own events,
  // here three.
  EXPECT_EQ(analytics.Events().size(), 3u);
}

TEST_F(Analytics, FailingSinkThrowsAndSendsNothing) {
  fs::path file = folder / "events.jsonl";
  analytics.SetOutputFile(file.string());
  analytics.SetFailing("quota exceeded");
  // Caught by hand because the message is checked as well as the type.
  try {
    analytics.LogEvent("spend_virtual_currency", "Coins", 500);
    FAIL() << "expected the failure to reach the caller";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "quota exceeded");
  }
  EXPECT_THROW(analytics.LogEvent("Pause"), std::runtime_error);
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_TRUE(FileLines(file).empty());
  // A failed attempt is still journalled, under a separate name and with its reason.
  EXPECT_TRUE(journal.Has("LogEventFailed", "spend_virtual_currency Coins=500 (quota exceeded)"));
  EXPECT_FALSE(journal.Has("LogEvent"));

  analytics.SetFailing("");
  analytics.LogEvent("Pause");
  // Exactly one line shows that the earlier failed events were not held back and written later.
  EXPECT_EQ(FileLines(file).size(), 1u);
}

TEST_F(Analytics, RejectsEventsWithoutNames) {
  EXPECT_THROW(analytics.LogEvent(""), std::runtime_error);
  EXPECT_THROW(analytics.LogEvent("earn_virtual_currency", "", 5), std::runtime_error);
  EXPECT_THROW(analytics.LogEvent("item_updrade", "", "x"), std::runtime_error);
  EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(Analytics, OutputFileThatCannotBeOpenedIsNamed) {
  // The folder "missing" is never created, so opening a file inside it fails.
  std::string bad = (folder / "missing" / "events.jsonl").string();
  try {
    analytics.SetOutputFile(bad);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
  // Still usable without a file.
  analytics.LogEvent("Pause");
  EXPECT_TRUE(analytics.Sent("Pause"));
}
