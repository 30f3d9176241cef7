/*
 * Tests the remote settings singleton: defaults first, fetched values once activated, and the ad
 * pacing timer that depends on them. A temp file plays the server, and the fetch completes on a
 * worker, so tests either hold it or call WaitForFetch before they rely on its outcome. The
 * singleton outlives each engine but must not carry state from one to the next. The last test
 * checks value conversion without an engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/RemoteValues.h"

using namespace hedgerow;

namespace {

// A world whose remote configuration server is a temp file.
struct RemoteWorld : test::CoreWorld {
  // The default "{}" is a valid server answer with no values, so reads stay on the defaults. The
  // file object is a member and is destroyed before the engine in the base.
  explicit RemoteWorld(const std::string& serverJson = "{}") : server("core_remote_values_server.json") {
    server.Write(serverJson);
    Remote().SetServerFile(server.Path());
  }
  RemoteConfigStandIn& Remote() { return StandIns().RemoteConfig(); }
  RemoteValues& Values() { return RemoteValues::Instance(); }
  // Goes through getRemoteValue, which writes a log line per read; tests that examine the log have
  // to allow for those lines.
  std::int64_t Long(const std::string& key) { return Values().getRemoteValue(key).LongValue(); }

  test::TempFile server;
};

}  // namespace

TEST(RemoteValues, DefaultsHoldUntilTheFetchedValuesAreActivated) {
  RemoteWorld w(R"({"Mid1": 0, "AdDelay": 45})");
  // Holding the server keeps the fetch pending, so the reads below reliably see the defaults and
  // not a quick worker's result.
  w.Remote().HoldServer(true);
  w.Values().iniliaze();
  EXPECT_TRUE(w.GetLog().Has("RemoteConfig::Fetching data..."));
  EXPECT_EQ(w.Long("Mid1"), 1);
  EXPECT_EQ(w.Long("AdDelay"), 120);
  EXPECT_TRUE(w.GetLog().Has("RemoteConfig::Getting Remote Value for Key: Mid1 Value:1"));

  // The server has to be released before waiting, because the fetch cannot finish while it is
  // held.
  w.Remote().HoldServer(false);
  w.Remote().WaitForFetch();
  EXPECT_EQ(w.Long("Mid1"), 0);
  EXPECT_EQ(w.Long("AdDelay"), 45);
  EXPECT_EQ(w.Long("Pause"), 1);  // not on the server: still the default
  EXPECT_TRUE(w.GetLog().Has("RemoteConfig::Getting Remote Value for Key: Mid1 Value:0"));
  EXPECT_TRUE(w.GetLog().Has("RemoteConfig::Fetch completed successfully!"));
  EXPECT_TRUE(w.GetLog().Has("RemoteConfig::Remote data loaded and ready (last fetch time 2024-01-01T00:00:00Z)."));
}

TEST(RemoteValues, EachFetchEndingWritesItsTwoLinesAndKeepsTheDefaultsOnFailure) {
  struct Case {
    const char* name;
    const char* serverJson;
    std::function<void(RemoteWorld&)> arrange;  // before iniliaze
    std::function<void(RemoteWorld&)> during;   // while the fetch runs
    std::vector<std::string> lines;
    std::int64_t mid1;
  };
  auto none = [](RemoteWorld&) {};
  const Case cases[] = {
      {"malformed server file",
       "{ \"Mid1\": 0,",
       none,
       none,
       {"RemoteConfig::Fetch encountered an error.", "RemoteConfig::Fetch failed for unknown reason"},
       1},
      {"value of the wrong type",
       R"({"Mid1": "off"})",
       none,
       none,
       {"RemoteConfig::Fetch encountered an error.", "RemoteConfig::Fetch failed for unknown reason"},
       1},
      {"throttled",
       R"({"Mid1": 0})",
       [](RemoteWorld& w) { w.Remote().SetThrottled(w.StandIns().Clock().UtcNow() + 60); },
       none,
       {"RemoteConfig::Fetch encountered an error.", "RemoteConfig::Fetch throttled until 2024-01-01T00:01:00Z"},
       1},
      {"cancelled",
       R"({"Mid1": 0})",
       [](RemoteWorld& w) { w.Remote().HoldServer(true); },
       [](RemoteWorld& w) { w.Remote().Cancel(); },
       {"RemoteConfig::Fetch canceled.", "RemoteConfig::Fetch failed for unknown reason"},
       1},
      {"success",
       R"({"Mid1": 0})",
       none,
       none,
       {"RemoteConfig::Fetch completed successfully!",
        "RemoteConfig::Remote data loaded and ready (last fetch time 2024-01-01T00:00:00Z)."},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per row gives an empty log and an uninitialized singleton, without which
    // iniliaze would do nothing after the first row.
    RemoteWorld w(c.serverJson);
    c.arrange(w);
    w.Values().iniliaze();
    c.during(w);
    w.Remote().WaitForFetch();

    // The completion's lines: every line of the class but the start and the reads.
    std::vector<std::string> seen;
    for (auto& line : w.GetLog().Lines()) {
      // rfind with position 0 can only match at the start, so this tests for the prefix.
      bool ours = line.text.rfind("RemoteConfig::", 0) == 0;
      if (ours && line.text != "RemoteConfig::Fetching data..." && line.text.rfind("RemoteConfig::Getting", 0) != 0)
        seen.push_back(line.text);
    }
    // Comparing whole vectors also fixes the order and number of the lines, so a repeated or extra
    // completion line fails.
    EXPECT_EQ(seen, c.lines);
    EXPECT_EQ(w.Long("Mid1"), c.mid1);
  }
}

TEST(RemoteValues, IniliazeDoesItsWorkOnce) {
  RemoteWorld w;
  w.Values().iniliaze();
  w.Remote().WaitForFetch();
  // The repeated call must add neither a SetDefaults nor a Fetch to the journal; both counts stay
  // at 1.
  w.Values().iniliaze();
  w.Remote().WaitForFetch();
  EXPECT_TRUE(w.Values().IsInitialized());
  EXPECT_EQ(w.Journal().Count("SetDefaults"), 1u);
  EXPECT_EQ(w.Journal().Count("Fetch"), 1u);
  EXPECT_TRUE(w.Journal().Has("Fetch", "expiry=18000s from " + w.server.Path()));

  auto defaults = w.Values().Defaults();
  // Equal sizes plus a match for each known key rule out extra defaults as well as missing ones.
  ASSERT_EQ(defaults.size(), RemoteValues::kDefaults.size());
  for (auto& d : RemoteValues::kDefaults) EXPECT_EQ(defaults.at(std::string(d.key)), RemoteValue{d.value}) << d.key;
}

TEST(RemoteValues, PacingTimerFiresOncePastTheRemoteDelay) {
  RemoteWorld w(R"({"AdDelay": 30})");
  w.Values().iniliaze();
  w.Remote().WaitForFetch();
  // The timer's start time equals the clock's epoch, so the first delay counts from there.
  EXPECT_EQ(RemoteValues::Time1ForAds(), ServiceClock::DefaultEpoch);

  // Stepping the engine also advances the service clock: 30 seconds is not more than the delay of
  // 30, but 30.5 is.
  w.engine.Step(30.0);
  EXPECT_FALSE(w.Values().isDelayCompleteForAds());  // exactly the delay is not past it
  w.engine.Step(0.5);
  EXPECT_TRUE(w.Values().isDelayCompleteForAds());
  EXPECT_TRUE(w.GetLog().Has("RemoteConfig::Value for Ad Delay is:30"));
  EXPECT_TRUE(w.GetLog().Has("RemoteConfig::Value for SecondsPassed is: 30.5"));
  EXPECT_FALSE(w.Values().isDelayCompleteForAds());  // the timer restarted

  // Counted from the restart at 30.5, another 30 seconds is again not enough; the extra second
  // makes 31 and fires.
  w.engine.Step(30.0);
  EXPECT_FALSE(w.Values().isDelayCompleteForAds());
  w.engine.Step(1.0);
  EXPECT_TRUE(w.Values().isDelayCompleteForAds());
}

// The singleton's state belongs to the engine it served; a new engine starts afresh.
TEST(RemoteValues, StartsAfreshWithTheNextEngine) {
  {
    // This engine serves 0 for Mid1 so that a leak into the second one, where 1 is expected, would
    // be visible.
    RemoteWorld first(R"({"Mid1": 0})");
    first.Values().iniliaze();
    first.Remote().WaitForFetch();
    ASSERT_EQ(first.Long("Mid1"), 0);
  }
  // No engine: nothing to read from, and iniliaze leaves its work for later.
  EXPECT_FALSE(RemoteValues::Instance().getRemoteValue("Mid1").HasValue());
  // With no engine attached the call must not mark itself done, or the next engine would never get
  // its defaults and fetch.
  RemoteValues::Instance().iniliaze();
  EXPECT_FALSE(RemoteValues::Instance().IsInitialized());
  EXPECT_FALSE(RemoteValues::Instance().isDelayCompleteForAds());

  RemoteWorld second;
  second.Remote().HoldServer(true);
  EXPECT_FALSE(second.Values().IsInitialized());
  second.Values().iniliaze();
  EXPECT_EQ(second.Journal().Count("SetDefaults"), 1u);
  EXPECT_EQ(second.Long("Mid1"), 1);
  // Lets the worker finish before the world and its server file go away.
  second.Remote().HoldServer(false);
  second.Remote().WaitForFetch();
}

// Reads on the main thread while the worker activates the fetch see the default, then the
// fetched value, and never go back.
TEST(RemoteValues, ReadsDuringTheFetchSeeOneValueOrTheOther) {
  RemoteWorld w(R"({"Mid1": 0})");
  w.Values().iniliaze();
  bool fetched = false;
  // Reads race with the worker on purpose. The loop ends at the "ready" line, and the cap of 20000
  // rounds keeps it from running forever if that line never comes.
  for (int i = 0; i < 20000 && !w.GetLog().Has("RemoteConfig::Remote data loaded and ready (last fetch time "
                                               "2024-01-01T00:00:00Z).");
       ++i) {
    std::int64_t v = w.Long("Mid1");
    ASSERT_TRUE(v == 0 || v == 1) << v;
    // Once 0 has been seen, a later 1 would mean a read fell back to the default.
    if (fetched) {
      ASSERT_EQ(v, 0);
    }
    fetched = v == 0;
  }
  // The loop may have stopped at its cap, so the final check still has to wait for the fetch.
  w.Remote().WaitForFetch();
  EXPECT_EQ(w.Long("Mid1"), 0);
}

TEST(RemoteValues, ConfigValueConvertsLikeTheService) {
  struct Case {
    std::optional<RemoteValue> value;
    std::int64_t asLong;
    double asDouble;
    bool asBool;
    const char* asText;
  };
  // Integers are cut, not rounded: 2.75 gives 2. Text is parsed as a number where possible, so
  // "120" gives 120 and "soon" gives 0. As booleans, "1" is true but "120" is false, although the
  // numbers 1 and 2.75 are both true. A missing value gives zero, false and empty text.
  const Case cases[] = {
      {RemoteValue{std::int64_t{1}}, 1, 1.0, true, "1"},
      {RemoteValue{2.75}, 2, 2.75, true, "2.75"},
      {RemoteValue{true}, 1, 1.0, true, "true"},
      {RemoteValue{std::string("120")}, 120, 120.0, false, "120"},
      {RemoteValue{std::string("1")}, 1, 1.0, true, "1"},
      {RemoteValue{std::string("soon")}, 0, 0.0, false, "soon"},
      {std::nullopt, 0, 0.0, false, ""},
  };
  for (const Case& c : cases) {
    ConfigValue v(c.value);
    SCOPED_TRACE(c.asText);
    EXPECT_EQ(v.LongValue(), c.asLong);
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.asDouble);
    EXPECT_EQ(v.BooleanValue(), c.asBool);
    EXPECT_EQ(v.StringValue(), c.asText);
  }
}
