/*
 * Checks ApplicationStandIn, which records requests to open addresses or quit and answers text
 * downloads from content the test has set up. A download returns a shared handle at once; a later
 * Tick fills in the result and calls the callback. The tests read results from that handle, from
 * the callback and from the journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "platform/services/ApplicationStandIn.h"

using namespace hedgerow;

namespace {

class Application : public ::testing::Test, protected test::ServiceParts {
 protected:
  ApplicationStandIn app{log, clock, journal};
};

}  // namespace

TEST_F(Application, RecordsUrlsAndQuitWithoutActingOnThem) {
  const std::string store = "market://details?id=com.hedgerow.game";
  const std::string mail = "mailto:support@example.com?subject=Issues%20With%3A%20Hedgerow";
  app.OpenUrl(store);
  app.OpenUrl(mail);
  EXPECT_FALSE(app.QuitRequested());
  app.Quit();
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(app.OpenedUrls(), (std::vector<std::string>{store, mail}));
  // The journal keeps the calls in the order made, the quit last.
  EXPECT_EQ(journal.Lines(), (std::vector<std::string>{"OpenUrl " + store, "OpenUrl " + mail, "Quit"}));
}

TEST_F(Application, DownloadIsAnsweredOnTheNextTickFromWhatWasMapped) {
  const std::string policyUrl = "https://example.com/policy.txt";
  // Each case combines reachability with at most one source of content. The first maps a file yet
  // stays offline, which shows that a missing connection wins over a mapping.
  struct Case {
    const char* name;
    bool online;
    const char* mapFile;    // mapped to this fixture file
    const char* serveText;  // or served this text
    bool success;
    const char* textOrError;
  } cases[] = {
      {"offline by default", false, "download/policy.txt", nullptr, false, "no internet connection"},
      {"online, nothing mapped", true, nullptr, nullptr, false, "cannot reach https://example.com/policy.txt"},
      {"online, mapped to a file", true, "download/policy.txt", nullptr, true, "We track how you play.\nThank you.\n"},
      {"online, served a text", true, nullptr, "<html><head></head></html>", true, "<html><head></head></html>"},
      {"online, mapped to a missing file", true, "download/absent.txt", nullptr, false, "download/absent.txt"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new service for each case, so that no mapping or reachability carries over from the one
    // before.
    ApplicationStandIn service{log, clock, journal};
    EXPECT_FALSE(service.InternetReachable());
    if (c.online) service.SetInternetReachable(true);
    if (c.mapFile) service.MapUrl(policyUrl, test::ServiceData(c.mapFile));
    if (c.serveText) service.ServeText(policyUrl, c.serveText);

    // Counts callbacks, since each download must be answered exactly once, even when another tick
    // follows.
    int answers = 0;
    auto download = service.DownloadText(policyUrl, [&](const TextDownload& d) {
      ++answers;
      EXPECT_TRUE(d.done);
    });
    EXPECT_FALSE(download->done) << "never answered inside the call";
    service.Tick();
    ASSERT_TRUE(download->done);
    EXPECT_EQ(answers, 1);
    // On success the text must match in full; on failure the error only has to contain the
    // expected words.
    EXPECT_EQ(download->success, c.success);
    if (c.success)
      EXPECT_EQ(download->text, c.textOrError);
    else
      EXPECT_NE(download->error.find(c.textOrError), std::string::npos) << download->error;
    service.Tick();
    EXPECT_EQ(answers, 1);
  }
}

TEST_F(Application, DownloadStartedFromAnAnswerWaitsForTheNextTick) {
  app.SetInternetReachable(true);
  app.ServeText("https://example.com/a", "first");
  app.ServeText("https://example.com/b", "second");
  std::shared_ptr<const TextDownload> second;
  // The callback starts the second download while the first is being answered. The second has no
  // callback, so its result is read through the handle stored here.
  app.DownloadText("https://example.com/a",
                   [&](const TextDownload&) { second = app.DownloadText("https://example.com/b"); });
  // Answers only the first download. The one added during this tick stays open until the next, so
  // a chain of requests advances one step per tick.
  app.Tick();
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->done);
  app.Tick();
  EXPECT_EQ(second->text, "second");
}
