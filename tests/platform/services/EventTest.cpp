/*
 * Exercises the callback list behind service events: handlers run in subscription order, tokens
 * remove them, and the list may change while it is being raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Event.h"

using hedgerow::Event;

TEST(ServiceEvent, CallsHandlersInSubscriptionOrderWithTheArguments) {
  Event<int, const std::string&> event;
  std::vector<std::string> calls;
  auto a = event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  auto b = event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  event.Raise(7, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));

  EXPECT_TRUE(event.Unsubscribe(a));
  EXPECT_FALSE(event.Unsubscribe(a));
  event.Raise(8, "y");
  // After 7 reached both handlers, 8 reaches only b, so the total is 2 + 1 = 3.
  EXPECT_EQ(calls.back(), "b8y");
  EXPECT_EQ(calls.size(), 3u);
}

TEST(ServiceEvent, HandlersMayUnsubscribeThemselvesAndOthersWhileRaised) {
  Event<> event;
  std::vector<std::string> calls;
  // Declared before the handlers because the first one captures them by reference; they get their
  // real values only when Subscribe returns, and 0 is no valid token.
  Event<>::Token first = 0, third = 0;
  first = event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(first);  // the handler's own closure must survive this
    event.Unsubscribe(third);
  });
  event.Subscribe([&] { calls.push_back("second"); });
  third = event.Subscribe([&] { calls.push_back("third"); });

  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
  EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(ServiceEvent, HandlerSubscribedWhileRaisedWaitsForTheNextRaise) {
  Event<> event;
  int late = 0;
  bool added = false;
  event.Subscribe([&] {
    // Adds one late handler in total, so its count goes from 0 after the first raise to 1 after
    // the second.
    if (added) return;
    added = true;
    event.Subscribe([&] { ++late; });
  });
  event.Raise();
  EXPECT_EQ(late, 0);
  event.Raise();
  EXPECT_EQ(late, 1);
}
