#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ServiceFixture.h"
#include "platform/services/RemoteConfigStandIn.h"

using namespace hedgerow;

namespace {

// The values the game registers before its first fetch.
std::map<std::string, RemoteValue> GameDefaults() {
  // The values are spelled as 64-bit integers because a default's type matters: a fetched text for
  // AdDelay is rejected as not being a whole number.
  return {{"AdDelay", std::int64_t{120}}, {"Loading1", std::int64_t{1}}, {"MainMenu", std::int64_t{1}},
          {"Selection", std::int64_t{1}}, {"Mid1", std::int64_t{1}},     {"Success", std::int64_t{1}},
          {"Fail", std::int64_t{1}},      {"Pause", std::int64_t{1}}};
}

// What a completion saw, written on the worker thread.
struct Completions {
  std::mutex mutex;
  std::vector<FetchOutcome> outcomes;
  std::vector<FetchStatus> statusInside;
  std::vector<std::thread::id> threads;

  // The returned callback keeps a pointer to this object and a reference to the service, so both
  // must outlive the fetch.
  RemoteConfigStandIn::Completion Track(RemoteConfigStandIn& service) {
    return [this, &service](FetchOutcome outcome) {
      std::lock_guard lock(mutex);
      outcomes.push_back(outcome);
      // Asks the service for its status from inside the completion, which works only if the
      // service does not hold a lock that this call needs.
      statusInside.push_back(service.LastFetchStatus());
      threads.push_back(std::this_thread::get_id());
    };
  }
};

class RemoteConfig : public ::testing::Test, protected test::ServiceParts {
 protected:
  // Runs before every test body, so AdDelay reads 120 and the other keys 1 until something is
  // activated.
  RemoteConfig() { remote.SetDefaults(GameDefaults()); }

  // Runs one whole fetch and returns its outcome. The default expiry is five hours, so a test that
  // fetches twice without moving the time passes 0 to reach the file again.
  FetchOutcome FetchFrom(const std::string& file, double expiry = 5 * 3600) {
    remote.SetServerFile(file);
    Completions seen;
    remote.Fetch(expiry, seen.Track(remote));
    // Must come before seen goes out of scope, since the worker writes into it.
    remote.WaitForFetch();
    EXPECT_EQ(seen.outcomes.size(), 1u);
    // A completion that never ran has already failed the check above; the fallback only avoids
    // indexing an empty vector.
    return seen.outcomes.empty() ? FetchOutcome::Cancelled : seen.outcomes[0];
  }

  RemoteConfigStandIn remote{log, clock, journal};
};

}  // namespace

TEST_F(RemoteConfig, FetchCompletesOnAWorkerThreadAndTakesEffectOnActivate) {
  realTime = 12;
  remote.SetServerFile(test::ServiceData("remote_config/good.json"));
  Completions seen;
  remote.Fetch(5 * 3600, seen.Track(remote));
  remote.WaitForFetch();

  ASSERT_EQ(seen.outcomes.size(), 1u);
  EXPECT_EQ(seen.outcomes[0], FetchOutcome::Completed);
  EXPECT_NE(seen.threads[0], std::this_thread::get_id());
  EXPECT_EQ(seen.statusInside[0], FetchStatus::Success) << "the status is final when the completion runs";
  EXPECT_DOUBLE_EQ(remote.LastFetchTime(), ServiceClock::DefaultEpoch + 12);

  EXPECT_EQ(remote.GetLong("AdDelay"), 120) << "fetched values wait for Activate";
  EXPECT_EQ(remote.Source("AdDelay"), ValueSource::Default);
  EXPECT_TRUE(remote.Activate());
  EXPECT_EQ(remote.GetLong("AdDelay"), 30);
  EXPECT_EQ(remote.GetLong("Mid1"), 0);
  EXPECT_EQ(remote.GetString("Greeting"), "hello");
  EXPECT_EQ(remote.Source("AdDelay"), ValueSource::Remote);
  EXPECT_EQ(remote.GetLong("Pause"), 1) << "a key the server does not send keeps its default";
  EXPECT_FALSE(remote.Activate()) << "nothing new to activate";
  // The journal is read from its last entry on, which shows that the second Activate was recorded
  // although it changed nothing.
  EXPECT_EQ(journal.Lines(journal.Size() - 1), std::vector<std::string>{"Activate nothing new"});
}

// An engine started without a content folder has no server to ask.
TEST_F(RemoteConfig, FetchWithNoServerFileFails) {
  EXPECT_EQ(FetchFrom(""), FetchOutcome::Failed);
  EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::FailureOther);
  EXPECT_TRUE(log.Contains("no server file is set"));
  EXPECT_EQ(remote.GetLong("AdDelay"), 120);
}

TEST_F(RemoteConfig, BadServerFileFailsTheFetchAndLeavesTheDefaults) {
  struct Case {
    const char* file;
    const char* message;  // what the log must say
  } cases[] = {
      {"remote_config/malformed.json", "remote_config/malformed.json:3:13: not valid JSON"},
      {"remote_config/wrong_type.json",
       "remote_config/wrong_type.json: key \"AdDelay\": expected a whole number like its default, got a text"},
      {"remote_config/absent.json", "remote_config/absent.json: cannot read file"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Without this, a message left by an earlier case could satisfy the log check of a later one.
    log.Clear();
    EXPECT_EQ(FetchFrom(test::ServiceData(c.file)), FetchOutcome::Failed);
    EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::FailureOther);
    EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "no log line" : log.Lines().back().text);
    EXPECT_FALSE(remote.Activate());
    EXPECT_EQ(remote.GetLong("AdDelay"), 120);
    // Mid1 is 0 in the good file, so reading 1 here means no server value got through.
    EXPECT_EQ(remote.GetLong("Mid1"), 1);
  }
}

TEST_F(RemoteConfig, FailedFetchKeepsTheValuesLastActivated) {
  // Expiry 0 makes even a cache of the same instant stale, so the second fetch really reads the
  // malformed file.
  ASSERT_EQ(FetchFrom(test::ServiceData("remote_config/good.json"), 0), FetchOutcome::Completed);
  remote.Activate();
  ASSERT_EQ(FetchFrom(test::ServiceData("remote_config/malformed.json"), 0), FetchOutcome::Failed);
  remote.Activate();
  EXPECT_EQ(remote.GetLong("AdDelay"), 30);
}

TEST_F(RemoteConfig, ThrottledFetchFailsUntilTheThrottleEnds) {
  realTime = 100;
  double until = clock.UtcNow() + 60;
  remote.SetThrottled(until);
  EXPECT_EQ(FetchFrom(test::ServiceData("remote_config/good.json")), FetchOutcome::Failed);
  EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::FailureThrottled);
  EXPECT_DOUBLE_EQ(remote.ThrottleEndTime(), until);
  EXPECT_FALSE(remote.Activate());
  // The epoch is midnight, real time is 100 and the throttle lasts 60 more seconds: 160 s is
  // 00:02:40.
  EXPECT_TRUE(journal.Has("FetchEnded", "throttled until 2024-01-01T00:02:40Z"));

  // Exactly the end time, which already counts as no longer throttled.
  realTime = 160;
  EXPECT_EQ(FetchFrom(test::ServiceData("remote_config/good.json")), FetchOutcome::Completed);
  EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::Success);
}

TEST_F(RemoteConfig, FetchWithinTheCacheExpiryServesTheCache) {
  ASSERT_EQ(FetchFrom(test::ServiceData("remote_config/good.json"), 3600), FetchOutcome::Completed);
  // The server now answers with a broken file, but a fresh cache never asks it.
  realTime = 3599;
  EXPECT_EQ(FetchFrom(test::ServiceData("remote_config/malformed.json"), 3600), FetchOutcome::Completed);
  EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::Success);
  // Still the time of the first fetch, at real time 0: serving the cache does not renew it.
  EXPECT_DOUBLE_EQ(remote.LastFetchTime(), ServiceClock::DefaultEpoch);
  EXPECT_FALSE(log.Contains("not valid JSON"));
  // An age of 3599 s is fresh for an expiry of 3600, an age of 3600 is not, so now the broken file
  // is read and the fetch fails.
  realTime = 3600;
  EXPECT_EQ(FetchFrom(test::ServiceData("remote_config/malformed.json"), 3600), FetchOutcome::Failed);
}

TEST_F(RemoteConfig, HeldFetchIsPendingJoinsLaterRequestsAndCanBeCancelled) {
  remote.SetServerFile(test::ServiceData("remote_config/good.json"));
  remote.HoldServer(true);
  Completions seen;
  remote.Fetch(0, seen.Track(remote));
  EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::Pending);
  EXPECT_EQ(remote.GetLong("AdDelay"), 120) << "reads go on while the fetch runs";
  // Joins the fetch already running instead of starting another; its completion still gets an
  // outcome of its own, hence two Cancelled below.
  remote.Fetch(0, seen.Track(remote));
  // Nothing would end a fetch while the server is held, so the wait throws instead of blocking for
  // good.
  EXPECT_THROW(remote.WaitForFetch(), std::logic_error);
  remote.Cancel();
  remote.WaitForFetch();
  EXPECT_EQ(seen.outcomes, (std::vector<FetchOutcome>{FetchOutcome::Cancelled, FetchOutcome::Cancelled}));
  EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::FailureOther);
  EXPECT_FALSE(remote.Activate());

  // Released instead, the same fetch completes.
  remote.Fetch(0, seen.Track(remote));
  EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::Pending);
  remote.HoldServer(false);
  remote.WaitForFetch();
  EXPECT_EQ(seen.outcomes.back(), FetchOutcome::Completed);
  EXPECT_TRUE(remote.Activate());
}

TEST_F(RemoteConfig, DestroyingTheServiceCancelsTheRunningFetch) {
  // Declared outside the block so that it outlives the service, whose destructor still delivers
  // the Cancelled outcome into it.
  Completions seen;
  {
    RemoteConfigStandIn service{log, clock, journal};
    service.HoldServer(true);
    service.Fetch(0, seen.Track(service));
  }
  EXPECT_EQ(seen.outcomes, std::vector<FetchOutcome>{FetchOutcome::Cancelled});
}

TEST_F(RemoteConfig, CompletionMayStartTheNextFetch) {
  remote.SetServerFile(test::ServiceData("remote_config/good.json"));
  Completions seen;
  remote.Fetch(0, [&](FetchOutcome outcome) {
    seen.Track(remote)(outcome);
    // Requested before the first completion returns, so the single WaitForFetch below covers both
    // fetches.
    remote.Fetch(0, seen.Track(remote));
  });
  remote.WaitForFetch();
  EXPECT_EQ(seen.outcomes, (std::vector<FetchOutcome>{FetchOutcome::Completed, FetchOutcome::Completed}));
  EXPECT_EQ(journal.Count("FetchEnded"), 2u);
  // Later fetches run on the same worker; waiting for the fetch from its own completion could
  // never return, and says so.
  remote.Fetch(0, [&](FetchOutcome outcome) {
    seen.Track(remote)(outcome);
    // Throws on the worker thread. The service logs the exception, and the outer WaitForFetch
    // still returns.
    remote.WaitForFetch();
  });
  remote.WaitForFetch();
  // Track ran before the throw, so the third completion is recorded as well.
  ASSERT_EQ(seen.threads.size(), 3u);
  EXPECT_NE(seen.threads[0], std::this_thread::get_id());
  EXPECT_EQ(seen.threads[1], seen.threads[0]);
  EXPECT_EQ(seen.threads[2], seen.threads[0]);
  EXPECT_TRUE(log.Contains("a fetch completion threw: RemoteConfig: WaitForFetch from a fetch completion"));
}

TEST_F(RemoteConfig, TypedReadsConvertLikeARealService) {
  remote.SetDefaults({{"whole", std::int64_t{7}},
                      {"fraction", 2.75},
                      {"flag", true},
                      {"numberText", std::string("120")},
                      {"wordText", std::string("soon")}});
  struct Case {
    const char* key;
    std::int64_t asLong;
    double asDouble;
    bool asBool;
    const char* asText;
  } cases[] = {
      {"whole", 7, 7.0, true, "7"},        {"fraction", 2, 2.75, true, "2.75"},
      {"flag", 1, 1.0, true, "true"},      {"numberText", 120, 120.0, false, "120"},
      {"wordText", 0, 0.0, false, "soon"}, {"unknown", 0, 0.0, false, ""},
  };
  for (auto& c : cases) {
    // The rows show the conversions: 2.75 is cut to 2 as a long, the text "120" reads as a number
    // but not as true, and an unknown key gives 0, false and an empty text.
    SCOPED_TRACE(c.key);
    EXPECT_EQ(remote.GetLong(c.key), c.asLong);
    EXPECT_DOUBLE_EQ(remote.GetDouble(c.key), c.asDouble);
    EXPECT_EQ(remote.GetBool(c.key), c.asBool);
    EXPECT_EQ(remote.GetString(c.key), c.asText);
  }
  EXPECT_EQ(remote.Source("unknown"), ValueSource::Static);
  EXPECT_TRUE(journal.Has("GetLong", "numberText -> 120"));
}

TEST_F(RemoteConfig, ShippedServerFileServesTheGameDefaults) {
  // Source must be Remote for each key, because an equal value alone could also come from the
  // default the fixture registered.
  ASSERT_EQ(FetchFrom(std::string(HEDGEROW_CONTENT_DIR) + "/server/remote_config.json"), FetchOutcome::Completed);
  ASSERT_TRUE(remote.Activate());
  for (auto& [key, value] : GameDefaults()) {
    EXPECT_EQ(remote.Source(key), ValueSource::Remote) << key;
    EXPECT_EQ(remote.GetLong(key), std::get<std::int64_t>(value)) << key;
  }
}

TEST_F(RemoteConfig, NegativeCacheExpiryIsRefused) {
  // The status stays at NoFetchYet, so the argument is refused before any fetch begins.
  EXPECT_THROW(remote.Fetch(-1, {}), std::invalid_argument);
  EXPECT_EQ(remote.LastFetchStatus(), FetchStatus::NoFetchYet);
}
