/*
 * Records calls in the journal and queries them by call, detail and index. Indices count from the
 * first entry ever recorded, so they stay valid when old entries are dropped to bound memory.
 * Recording from several threads at once must lose nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/History.h"
#include "platform/services/ServiceJournal.h"

using hedgerow::JournalEntry;
using hedgerow::kHistoryLimit;
using hedgerow::ServiceJournal;

TEST(ServiceJournal, AnswersQueriesByCallAndDetail) {
  ServiceJournal journal;
  journal.Record("ads", "ShowBanner", "view=1 placement=2", 0.5);
  journal.Record("ads", "HideBanner", "view=1", 1.0);
  // Record returns the index of the new entry, here 2 after the entries 0 and 1; Lines and Since
  // start from such an index.
  std::size_t mark = journal.Record("ads", "ShowBanner", "view=2 placement=4", 1.25);
  journal.Record("application", "Quit", "", 2.0);

  EXPECT_EQ(mark, 2u);
  EXPECT_TRUE(journal.Has("ShowBanner"));
  EXPECT_TRUE(journal.Has("ShowBanner", "view=2 placement=4"));
  // A detail must match whole; the start of one is not enough.
  EXPECT_FALSE(journal.Has("ShowBanner", "view=2"));
  EXPECT_FALSE(journal.Has("ShowInterstitial"));
  EXPECT_EQ(journal.Count("ShowBanner"), 2u);
  EXPECT_EQ(journal.Count("ShowBanner", "view=1 placement=2"), 1u);
  EXPECT_EQ(journal.Lines(mark), (std::vector<std::string>{"ShowBanner view=2 placement=4", "Quit"}));
  // An index past the end gives an empty list, not an error.
  EXPECT_TRUE(journal.Since(9).empty());
  auto entries = journal.Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].ToString(), "[1.250] ads ShowBanner view=2 placement=4");
  EXPECT_EQ(entries[3].ToString(), "[2.000] application Quit");
}

TEST(ServiceJournal, KeepsEveryEntryRecordedFromSeveralThreads) {
  ServiceJournal journal;
  std::vector<std::string> printed;
  // Only the one Main entry passes the filter, so the vector needs no lock.
  journal.AddSink([&](const JournalEntry& e) {
    if (e.call == "Main") printed.push_back(e.detail);
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&journal, t] {
      for (int i = 0; i < 500; ++i) journal.Record("remote-config", "Worker", std::to_string(t), 0);
    });
  journal.Record("ads", "Main", "from the main thread", 0);
  for (auto& t : threads) t.join();
  // Four threads with 500 entries each and one from the main thread.
  EXPECT_EQ(journal.Size(), 2001u);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(journal.Count("Worker", std::to_string(t)), 500u);
  EXPECT_EQ(printed, (std::vector<std::string>{"from the main thread"}));
}
// Hours of play record hundreds of thousands of calls: the journal keeps the latest, counts the
// rest, and indices handed out earlier still mean the same entries.
TEST(ServiceJournal, KeepsTheLatestEntriesSoMemoryStaysFlat) {
  ServiceJournal journal;
  for (int i = 0; i < 30000; ++i) journal.Record("ads", "ShowBanner", std::to_string(i), i);
  EXPECT_EQ(journal.Size(), 30000u);
  EXPECT_LE(journal.Entries().size(), kHistoryLimit);
  // Size counts entries ever recorded, so it equals the dropped ones plus those still held.
  EXPECT_EQ(journal.Dropped() + journal.Entries().size(), 30000u);
  EXPECT_EQ(journal.Entries().back().detail, "29999");
  std::size_t at = journal.Record("ads", "HideBanner", "", 0);
  EXPECT_EQ(at, 30000u);
  EXPECT_EQ(journal.Lines(at), (std::vector<std::string>{"HideBanner"}));
  // Entry 0 was dropped long ago, so asking from there gives whatever is still kept.
  EXPECT_EQ(journal.Since(0).size(), journal.Entries().size());
}
