// A save file from outside: opened, read, written and saved; then, whatever the file was, what the
// store acknowledged must be there when it is opened again.
#include <sanitizer/asan_interface.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/store/SettingsStore.h"

namespace {

// SQLite's memory from a pool of the target's own. SQLite makes some 1,750 allocations an input
// (three connections, their statements and schemas); under AddressSanitizer each one records its
// stack and each free goes through the quarantine, which was a third of an input. SQLite is not
// built with the sanitizers, so they never checked SQLite itself on that memory; what they did
// check, the store touching SQLite's memory (a column's text, an error message), still is: every
// block lies between poisoned guards and is poisoned while free, and a freed block waits behind
// every other free block of its size before it is handed out again. The pool counts the blocks
// in use, so a connection or statement the store forgets to release is still found (see below).
// The pool's own code is left out of the coverage the fuzzer steers by (its branches say nothing
// about the store) and out of AddressSanitizer's checks (it reads the headers in the guards); all
// of it carries the same attributes, as a function of other attributes is never inlined into it.
#define POOL_CODE __attribute__((no_sanitize("address", "coverage")))
class SqlitePool {
 public:
  POOL_CODE static void* Malloc(int n) { return Get().Take(n); }
  POOL_CODE static void Free(void* p) { Get().Give(p); }
  POOL_CODE static void* Realloc(void* p, int n) {
    void* q = Get().Take(n);
    if (q && p) {
      const int old = Size(p);
      __builtin_memcpy(q, p, static_cast<size_t>(old < n ? old : n));
      Get().Give(p);
    }
    return q;
  }
  POOL_CODE static int Size(void* p) { return p ? static_cast<int>(HeaderOf(p)->bytes) : 0; }
  POOL_CODE static int Roundup(int n) {
    return n <= 0 ? 0 : n > kLargest ? n : static_cast<int>(ClassBytes(ClassOf(n)));
  }
  static int Init(void*) { return SQLITE_OK; }
  static void Shutdown(void*) {}
  static size_t Live() { return Get().live_; }

 private:
  static constexpr size_t kGuard = 16;  // poisoned bytes before (the header) and after each block
  static constexpr int kClasses = 13;   // 16 bytes to 64 KiB; larger blocks come from malloc
  static constexpr int kLargest = 16 << (kClasses - 1);
  static constexpr size_t kSlabBytes = 1 << 20;
  static constexpr uint32_t kLarge = 0xffffffff;

  struct Header {
    uint32_t cls;
    uint32_t bytes;
    char* next;  // while free: the next block of its queue
  };
  // The free blocks of one size, linked through their headers: the pool allocates nothing while
  // an input runs (libFuzzer would count that as a possible leak and scan the heap).
  struct Queue {
    char* first = nullptr;
    char* last = nullptr;
  };
  static_assert(sizeof(Header) == kGuard);

  // Made before SQLite starts (LLVMFuzzerInitialize); SQLite may free into it as the process ends.
  static SqlitePool* pool_;
  POOL_CODE static SqlitePool& Get() { return *pool_; }
  POOL_CODE static size_t ClassBytes(int cls) { return size_t{16} << cls; }
  POOL_CODE static int ClassOf(int n) {  // the smallest class holding n > 0 bytes
    const int width = n <= 1 ? 0 : 32 - __builtin_clz(static_cast<unsigned>(n - 1));
    return width > 4 ? width - 4 : 0;
  }
  // The header sits in the poisoned guard; only the pool reads it.
  POOL_CODE static Header* HeaderOf(void* p) { return reinterpret_cast<Header*>(static_cast<char*>(p) - kGuard); }

 public:
  static void Start() { pool_ = new SqlitePool; }

 private:
  POOL_CODE void* Take(int n) {
    if (n <= 0) return nullptr;
    if (n > kLargest) {
      auto* block = static_cast<char*>(std::malloc(kGuard + static_cast<size_t>(n)));
      if (!block) return nullptr;
      *reinterpret_cast<Header*>(block) = {kLarge, static_cast<uint32_t>(n), nullptr};
      ++live_;
      return block + kGuard;
    }
    const int cls = ClassOf(n);
    const size_t bytes = ClassBytes(cls);
    char* user;
    if (Queue& queue = free_[cls]; queue.first) {
      user = queue.first;
      queue.first = HeaderOf(user)->next;
      if (!queue.first) queue.last = nullptr;
    } else {
      const size_t whole = kGuard + bytes + kGuard;
      if (slabUsed_ + whole > kSlabBytes) {
        auto* fresh = static_cast<char*>(std::malloc(kSlabBytes));
        if (!fresh) return nullptr;
        ASAN_POISON_MEMORY_REGION(fresh, kSlabBytes);
        *reinterpret_cast<char**>(fresh) = slab_;
        slab_ = fresh;
        slabUsed_ = kGuard;  // after the link to the slab before
      }
      user = slab_ + slabUsed_ + kGuard;
      slabUsed_ += whole;
    }
    *HeaderOf(user) = {static_cast<uint32_t>(cls), static_cast<uint32_t>(bytes), nullptr};
    ASAN_UNPOISON_MEMORY_REGION(user, bytes);
    ++live_;
    return user;
  }

  POOL_CODE void Give(void* p) {
    if (!p) return;
    Header* header = HeaderOf(p);
    --live_;
    if (header->cls == kLarge) {
      std::free(header);
      return;
    }
    ASAN_POISON_MEMORY_REGION(p, header->bytes);
    // To the back of its queue: handed out again only after every block freed before it.
    Queue& queue = free_[header->cls];
    header->next = nullptr;
    if (queue.last)
      HeaderOf(queue.last)->next = static_cast<char*>(p);
    else
      queue.first = static_cast<char*>(p);
    queue.last = static_cast<char*>(p);
  }

  // The slab blocks are cut from; each begins with the one before (all kept to the end).
  char* slab_ = nullptr;
  size_t slabUsed_ = kSlabBytes;
  Queue free_[kClasses];
  size_t live_ = 0;
};

SqlitePool* SqlitePool::pool_ = nullptr;

// Blocks SQLite holds for itself between connections (its mutexes, the file system's list):
// taken as the first input ends, and never more after any later one.
size_t sqliteOwn = 0;
bool sqliteOwnKnown = false;

}  // namespace

// SQLite's memory, set up once before its first connection: the pool above, and the page cache
// in one buffer (no allocation per page). Its slots fit the store's own pages (4 KiB, SQLite's
// default); a file of larger pages has them from the pool. Slots of the largest page spread the few
// pages an input touches over 2 MiB.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static constexpr int kPageBytes = 4096 + 512;  // the page, with room for the cache's header
  static constexpr int kPages = 32;
  static std::vector<unsigned char> pages(static_cast<size_t>(kPageBytes) * kPages);
  static const sqlite3_mem_methods methods = {
      SqlitePool::Malloc,  SqlitePool::Free, SqlitePool::Realloc,  SqlitePool::Size,
      SqlitePool::Roundup, SqlitePool::Init, SqlitePool::Shutdown, nullptr};
  sqlite3_shutdown();
  SqlitePool::Start();
  // One thread uses SQLite here (the pool has no lock), as the game's store does.
  sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
  sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
  sqlite3_config(SQLITE_CONFIG_PAGECACHE, pages.data(), kPageBytes, kPages);
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  sqlite3_initialize();
  return 0;
}

namespace {

void Check(const char* what) {
  // Every store of the input is closed by now: SQLite holds only what it holds for itself.
  size_t live = SqlitePool::Live();
  if (!sqliteOwnKnown) {
    sqliteOwn = live;
    sqliteOwnKnown = true;
  } else if (live > sqliteOwn) {
    hedgerow::fuzz::Broken(std::string("SQLite memory still held after ") + what + ": " +
                           std::to_string(live - sqliteOwn) + " blocks (a statement or connection not released)");
  }
}

void ShowLog(const hedgerow::Log& log) {
  if (!std::getenv("HEDGEROW_FUZZ_LOG")) return;
  for (auto& line : log.Lines())
    std::fprintf(stderr, "%s: %s\n", hedgerow::LogLevelName(line.level), line.text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hedgerow;
  namespace fs = std::filesystem;
  // The file sits in the scratch folder itself: SQLite looks up every folder of the path on each
  // open, so a folder less is a lookup less per connection.
  static const std::string& folder = fuzz::Scratch();
  // What the last input left (the file, its log, any copy set aside) goes; the folder stays.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove(entry.path(), ec);
  static const std::string path = folder + "/settings.db";
  fuzz::WriteScratch("settings.db", data, size);

  Log log;
  std::map<std::string, int> expected;
  bool kept = false;
  {
    auto store = SettingsStore::OpenFile(path, log);
    store->GetInt("Coins");
    store->GetFloat("PlayerLevel");
    store->GetString("Name");
    // A change whatever the file held (its coins may be the largest int).
    const int coins = store->GetInt("Coins");
    store->SetInt("Coins", coins > std::numeric_limits<int>::max() - 400 ? coins - 400 : coins + 400);
    store->DeleteKey("Name");
    store->SetInt("Fresh", 7);
    size_t before = log.Count();
    store->Save();
    // Acknowledged: written to the file. A store that could only read the file keeps its changes
    // in memory and says so; those are not promised to survive.
    kept = store->Path() == path && store->State() == SettingsStore::Keeping::Saving && log.Count() == before;
    if (kept) {
      expected["Coins"] = store->GetInt("Coins");
      expected["Fresh"] = 7;
    }
  }
  ShowLog(log);
  if (!kept) {
    Check("a store that could not save was closed");
    return 0;
  }
  {
    Log again;
    auto reopened = SettingsStore::OpenFile(path, again);
    if (reopened->Path() != path) fuzz::Broken("a store that saved cannot be opened again");
    for (auto& [key, value] : expected)
      if (reopened->GetInt(key, -1) != value) fuzz::Broken("an acknowledged value of " + key + " was lost");
    if (reopened->HasKey("Name")) fuzz::Broken("an acknowledged delete was lost");
  }
  Check("the store was opened again and closed");
  return 0;
}
