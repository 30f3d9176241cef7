// A remote-configuration server file from outside: fetched on the service's worker thread,
// activated, and read back through every typed getter.
#include "FuzzSupport.h"
#include "platform/services/RemoteConfigStandIn.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow;
  std::string path = fuzz::WriteScratch("remote_config.json", data, size);
  Log log;
  ServiceClock clock({});
  ServiceJournal journal;
  RemoteConfigStandIn remote(log, clock, journal);
  remote.SetDefaults({{"Mid1", std::int64_t{3}}, {"Ratio", 0.5}, {"Enabled", true}, {"Title", std::string("x")}});
  remote.SetServerFile(path);
  FetchOutcome outcome = FetchOutcome::Cancelled;
  remote.Fetch(0, [&](FetchOutcome o) { outcome = o; });
  remote.WaitForFetch();
  if (outcome == FetchOutcome::Completed && remote.LastFetchStatus() != FetchStatus::Success)
    fuzz::Broken("a completed fetch did not report success");
  remote.Activate();
  for (const char* key : {"Mid1", "Ratio", "Enabled", "Title", "Other"}) {
    remote.GetLong(key);
    remote.GetDouble(key);
    remote.GetBool(key);
    remote.GetString(key);
  }
  return 0;
}
