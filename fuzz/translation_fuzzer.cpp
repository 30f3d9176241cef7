// A translation table from outside: loaded beside nothing else, then every text looked up.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/engine/ContentError.h"
#include "platform/services/LocalizationStandIn.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow;
  // The folder is made once per process, on the first input; later inputs only replace the file in
  // it.
  static const std::string folder = [] {
    std::string f = fuzz::Scratch() + "/lang";
    std::filesystem::create_directories(f);
    return f;
  }();
  fuzz::WriteScratch("lang/English.json", data, size);
  Log log;
  ServiceJournal journal;
  ServiceClock clock({});
  LocalizationStandIn texts(log, clock, journal);
  try {
    texts.Load(folder);
  } catch (const ContentError&) {
    // A ContentError is the accepted way to refuse a bad table, so the input ends here. Another
    // exception type would escape and be reported as a crash.
    return 0;
  }
  for (const std::string& language : texts.Languages()) {
    texts.SetLanguage(language);
    texts.Translate("Play");
    texts.Translate("");
  }
  return 0;
}
