// A remote-configuration server file from outside: fetched on the service's worker thread,
// activated, and read back through every typed getter.
#include "FuzzSupport.h"
#include "platform/services/RemoteConfigStandIn.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

namespace {

// One service for the whole run, as the game has: its worker thread is started once. Every
// input leaves it with nothing activated and an empty log and journal, as a new one would be.
struct Service {
  hedgerow::Log log;
  hedgerow::ServiceClock clock{{}};
  hedgerow::ServiceJournal journal;
  hedgerow::RemoteConfigStandIn remote{log, clock, journal};
  std::string empty =
      hedgerow::fuzz::WriteScratch("remote_config_empty.json", reinterpret_cast<const uint8_t*>("{}"), 2);
};

hedgerow::FetchOutcome FetchFrom(hedgerow::RemoteConfigStandIn& remote, const std::string& path) {
  remote.SetServerFile(path);
  hedgerow::FetchOutcome outcome = hedgerow::FetchOutcome::Cancelled;
  remote.Fetch(0, [&outcome](hedgerow::FetchOutcome o) { outcome = o; });
  remote.WaitForFetch();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow;
  static Service service;
  RemoteConfigStandIn& remote = service.remote;
  std::string path = fuzz::WriteScratch("remote_config.json", data, size);
  remote.SetDefaults({{"Mid1", std::int64_t{3}}, {"Ratio", 0.5}, {"Enabled", true}, {"Title", std::string("x")}});
  FetchOutcome outcome = FetchFrom(remote, path);
  if (outcome == FetchOutcome::Completed && remote.LastFetchStatus() != FetchStatus::Success)
    fuzz::Broken("a completed fetch did not report success");
  bool activated = remote.Activate();
  for (const char* key : {"Mid1", "Ratio", "Enabled", "Title", "Other"}) {
    remote.GetLong(key);
    remote.GetDouble(key);
    remote.GetBool(key);
    remote.GetString(key);
  }
  // An empty answer activated puts the values back to the defaults for the next input.
  if (activated && (FetchFrom(remote, service.empty) != FetchOutcome::Completed || !remote.Activate() ||
                    remote.Source("Title") != ValueSource::Default))
    fuzz::Broken("an empty server answer did not put the defaults back");
  service.log.Clear();
  service.journal.Clear();
  return 0;
}
