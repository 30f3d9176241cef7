// A save file from outside: opened, read, written and saved; then, whatever the file was, what the
// store acknowledged must be there when it is opened again.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/store/SettingsStore.h"

// SQLite's own memory, set up once before its first connection: no lookaside arena and the page
// cache in one buffer. Otherwise each of an input's three connections takes both from malloc, and
// under AddressSanitizer (which fills and quarantines every block) that was a tenth of an input.
// SQLite is not built with the sanitizers, so they see no more or less of it: the store's SQL, its
// files and its checks are unchanged.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static constexpr int kPageBytes = 65536 + 512;  // the largest page, with room for the cache's header
  static constexpr int kPages = 32;
  static std::vector<unsigned char> pages(static_cast<size_t>(kPageBytes) * kPages);
  sqlite3_shutdown();
  sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
  sqlite3_config(SQLITE_CONFIG_PAGECACHE, pages.data(), kPageBytes, kPages);
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  sqlite3_initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow;
  namespace fs = std::filesystem;
  static const std::string folder = fuzz::Scratch() + "/store";
  // What the last input left (the file, its log, any copy set aside) goes; the folder stays.
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
  const std::string path = folder + "/settings.db";
  fuzz::WriteScratch("store/settings.db", data, size);

  Log log;
  std::map<std::string, int> expected;
  bool kept = false;
  {
    auto store = SettingsStore::OpenFile(path, log);
    store->GetInt("Coins");
    store->GetFloat("PlayerLevel");
    store->GetString("Name");
    store->SetInt("Coins", store->GetInt("Coins") + 400);
    store->DeleteKey("Name");
    store->SetInt("Fresh", 7);
    size_t before = log.Count();
    store->Save();
    kept = store->Path() == path && log.Count() == before;
    if (kept) {
      expected["Coins"] = store->GetInt("Coins");
      expected["Fresh"] = 7;
    }
  }
  if (!kept) return 0;
  Log again;
  auto reopened = SettingsStore::OpenFile(path, again);
  if (reopened->Path() != path) fuzz::Broken("a store that saved cannot be opened again");
  for (auto& [key, value] : expected)
    if (reopened->GetInt(key, -1) != value) fuzz::Broken("an acknowledged value of " + key + " was lost");
  if (reopened->HasKey("Name")) fuzz::Broken("an acknowledged delete was lost");
  return 0;
}
