/*
 * Tests the settings store against real files: typed reads, frame commits, locking between
 * processes, recovery from damaged files and survival of killed writers. Changes are visible to
 * reads at once and reach the file at EndFrame, at Save or when the store is destroyed. Most tests
 * therefore write in an inner block, let the store close, and open the file again to see what
 * lasted. Some open the file with SQLite directly to damage or lock it, and others fork children
 * that end with _exit, so no destructor commits for them.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"

using hedgerow::Log;
using hedgerow::LogLevel;
using hedgerow::SettingsStore;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer and the string
    // holds the real name afterwards.
    std::string pattern = (fs::path(::testing::TempDir()) / "settings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~TempFolder() {
    // The overload with an error code is used because a throw from a destructor would end the test
    // program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // An ASSERT returns from the enclosing function, so a helper using it must return void.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Writes `path` with a store of its own, closed at once: how an earlier run left the file.
void WriteStore(const std::string& path, const std::function<void(SettingsStore&)>& write) {
  Log log;
  // The temporary store lives until the end of this statement, so it closes after the callback
  // returns and before the log it writes to is destroyed.
  write(*SettingsStore::OpenFile(path, log));
}

// A store file in a fresh folder of its own, and a log to open it with.
struct StoreFile {
  // Members are initialised in the order they are declared, so dir must stay above path, which is
  // built from it.
  explicit StoreFile(const std::string& name = "settings.db") : path(dir.File(name)) {}
  // The store gets this object's log, so the StoreFile must outlive the store; tests declare it
  // first.
  std::unique_ptr<SettingsStore> Open() { return SettingsStore::OpenFile(path, log); }
  void Write(const std::function<void(SettingsStore&)>& write) const { WriteStore(path, write); }

  TempFolder dir;
  const std::string path;
  Log log;
};

// Runs `child` in a forked process that ends with what it returns: a child that must end without
// its objects' destructors (a process dying mid-frame) calls _exit itself.
pid_t StartChild(const std::function<int()>& child) {
  pid_t pid = fork();
  // _exit skips the destructors of the objects copied from the parent; a normal exit path could
  // run TempFolder's and delete the folder still in use.
  if (pid == 0) _exit(child());
  if (pid < 0) ADD_FAILURE() << "fork failed";
  return pid;
}

// The child's exit status; -1 when it did not end by exiting.
int WaitForChild(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) {
    ADD_FAILURE() << "no child to wait for";
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunChild(const std::function<int()>& child) { return WaitForChild(StartChild(child)); }

bool HasProblems(const Log& log) {
  // Anything but Info counts, so a clean run may still log information.
  for (const auto& line : log.Lines())
    if (line.level != LogLevel::Info) return true;
  return false;
}

// What one key reads as, through every typed getter, with defaults no stored value uses.
struct Reads {
  bool has;
  int asInt;
  float asFloat;
  std::string asString;
};
// A getter asked for the wrong type must give back its default, and these odd values show that it
// did.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = -7.5f;
const std::string kStringDefault = "none";

void ExpectReads(const SettingsStore& store, const std::string& key, const Reads& want, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(store.HasKey(key), want.has);
  EXPECT_EQ(store.GetInt(key, kIntDefault), want.asInt);
  // Compared exactly, since a float is expected to come back unchanged.
  EXPECT_EQ(store.GetFloat(key, kFloatDefault), want.asFloat);
  EXPECT_EQ(store.GetString(key, kStringDefault), want.asString);
}

}  // namespace

TEST(SettingsStore, ReadsEachKeyByItsTypeAndElseTheDefault) {
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> write;  // may commit part-way, as a game frame would
    Reads want;
  };
  const int intMin = std::numeric_limits<int>::min();
  // Each row writes the key "k" and lists what the getters must then say. Only the getter of the
  // type last written sees the value; the others fall back to their defaults, while HasKey is true
  // for any type.
  const Case cases[] = {
      {"missing", [](SettingsStore&) {}, {false, kIntDefault, kFloatDefault, kStringDefault}},
      {"int", [](SettingsStore& s) { s.SetInt("k", 42); }, {true, 42, kFloatDefault, kStringDefault}},
      {"zero int is not a float", [](SettingsStore& s) { s.SetInt("k", 0); }, {true, 0, kFloatDefault, kStringDefault}},
      {"smallest int",
       [](SettingsStore& s) { s.SetInt("k", std::numeric_limits<int>::min()); },
       {true, intMin, kFloatDefault, kStringDefault}},
      {"float", [](SettingsStore& s) { s.SetFloat("k", 2.5f); }, {true, kIntDefault, 2.5f, kStringDefault}},
      {"whole float is not an int",
       [](SettingsStore& s) { s.SetFloat("k", 3.0f); },
       {true, kIntDefault, 3.0f, kStringDefault}},
      {"string", [](SettingsStore& s) { s.SetString("k", "hello"); }, {true, kIntDefault, kFloatDefault, "hello"}},
      {"numeric string is not parsed",
       [](SettingsStore& s) { s.SetString("k", "12"); },
       {true, kIntDefault, kFloatDefault, "12"}},
      {"empty string is a value",
       [](SettingsStore& s) { s.SetString("k", ""); },
       {true, kIntDefault, kFloatDefault, ""}},
      {"int replaced by float",
       [](SettingsStore& s) {
         s.SetInt("k", 3);
         // The later write replaces the type too: GetInt gives its default again, not the old 3.
         s.SetFloat("k", 0.25f);
       },
       {true, kIntDefault, 0.25f, kStringDefault}},
      {"committed float replaced by string",
       [](SettingsStore& s) {
         s.SetFloat("k", 1.5f);
         // Commits the float, so the string must replace a row already in the file and not just a
         // pending change.
         s.EndFrame();
         s.SetString("k", "x");
       },
       {true, kIntDefault, kFloatDefault, "x"}},
      {"deleted before commit",
       [](SettingsStore& s) {
         s.SetInt("k", 1);
         // The key never reached the file, so the deletion has to cancel the pending write.
         s.DeleteKey("k");
       },
       {false, kIntDefault, kFloatDefault, kStringDefault}},
      {"deleted after commit",
       [](SettingsStore& s) {
         s.SetInt("k", 1);
         s.Save();
         s.DeleteKey("k");
       },
       {false, kIntDefault, kFloatDefault, kStringDefault}},
      {"deleted then set again",
       [](SettingsStore& s) {
         s.SetInt("k", 1);
         s.EndFrame();
         s.DeleteKey("k");
         s.SetString("k", "back");
       },
       {true, kIntDefault, kFloatDefault, "back"}},
      {"cleared then set again",
       [](SettingsStore& s) {
         s.SetInt("k", 1);
         s.EndFrame();
         // The clear and the new value fall into one frame; the value set last must win, both
         // before and after the commit.
         s.DeleteAll();
         s.SetInt("k", 9);
       },
       {true, 9, kFloatDefault, kStringDefault}},
      {"cleared",
       [](SettingsStore& s) {
         s.SetInt("k", 1);
         s.EndFrame();
         s.DeleteAll();
       },
       {false, kIntDefault, kFloatDefault, kStringDefault}},
  };
  // Every case runs three ways: in memory, on a file before the final commit, and on the file
  // opened again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFile file;
    auto memory = SettingsStore::OpenInMemory(file.log);
    EXPECT_EQ(memory->Path(), ":memory:");
    c.write(*memory);
    ExpectReads(*memory, "k", c.want, "in memory");

    {
      auto store = file.Open();
      c.write(*store);
      ExpectReads(*store, "k", c.want, "before saving");
      store->EndFrame();
    }
    // The first store closed at the end of the block above; while it was open the file would have
    // been refused.
    auto reopened = file.Open();
    ExpectReads(*reopened, "k", c.want, "after reopening");
    EXPECT_FALSE(HasProblems(file.log));
  }
}

TEST(SettingsStore, ValuesSurviveReopeningTheFile) {
  StoreFile file("nested/folders/settings.db");  // folders do not exist yet
  const std::string& path = file.path;
  // The length is given because a plain literal would end at the NUL: 3 + 1 + 6 = 10 bytes.
  const std::string odd = std::string("nul\0inside", 10);
  {
    auto store = file.Open();
    EXPECT_EQ(store->Path(), path);
    store->SetFloat("PlayerLevel", 3.75f);
    store->SetInt("Coins", 1250);
    store->SetString("Name", "Ann");
    // Quotes and SQL in a key or value must be stored as data; pasted into a statement, this key
    // would end it early.
    store->SetString("x'); DROP TABLE settings; --", "quote \" and ' kept");
    store->SetString("k\xC3\xA9y", odd);
    store->Save();
    store->SetInt("LeftPending", 5);  // the destructor commits this one
  }
  {
    auto store = file.Open();
    EXPECT_EQ(store->GetFloat("PlayerLevel"), 3.75f);
    EXPECT_EQ(store->GetInt("Coins"), 1250);
    EXPECT_EQ(store->GetString("Name"), "Ann");
    EXPECT_EQ(store->GetString("x'); DROP TABLE settings; --"), "quote \" and ' kept");
    EXPECT_EQ(store->GetString("k\xC3\xA9y"), odd);
    EXPECT_EQ(store->GetInt("LeftPending"), 5);
    EXPECT_FALSE(HasProblems(file.log));
  }

  // WAL mode is recorded in the database file, so a plain SQLite connection opened afterwards
  // still reports it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST(SettingsStore, FloatsRoundTripBitForBit) {
  // Includes values that a detour through text or a comparison with zero could change. 16777217 is
  // 2^24 + 1, which a float cannot hold, so it is already rounded to 16777216 here.
  const float values[] = {0.1f,
                          0.0f,
                          -0.0f,
                          1.0f / 3.0f,
                          16777217.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  StoreFile file;
  {
    auto store = file.Open();
    for (size_t i = 0; i < std::size(values); ++i) store->SetFloat("f" + std::to_string(i), values[i]);
  }
  auto store = file.Open();
  for (size_t i = 0; i < std::size(values); ++i) {
    // Checked first so that a lost key fails as lost and not as a mismatch with the default 42.
    ASSERT_TRUE(store->HasKey("f" + std::to_string(i))) << i;
    // Bits are compared because NaN is unequal to itself and -0.0 equals 0.0, so == would fail on
    // one and miss a lost sign on the other.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("f" + std::to_string(i), 42.0f)),
              std::bit_cast<std::uint32_t>(values[i]))
        << "value " << values[i];
  }
  EXPECT_FALSE(HasProblems(file.log));
}

TEST(SettingsStore, DeleteAllClearsTheFileButKeepsLaterWritesOfTheFrame) {
  StoreFile file;
  {
    auto store = file.Open();
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->EndFrame();
    // The clear must remove the committed a and b yet spare c, which is set after it in the same
    // frame.
    store->DeleteAll();
    store->SetFloat("c", 3.5f);
    store->EndFrame();
  }
  auto store = file.Open();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetFloat("c"), 3.5f);
}

// Two processes on one save would each credit their own cached totals and overwrite the other's:
// the file belongs to the store that opened it until that store closes.
TEST(SettingsStore, AFileInUseIsRefusedToAnotherStoreAndProcess) {
  StoreFile file;
  const std::string& path = file.path;
  {
    auto writer = file.Open();
    writer->SetInt("Coins", 400);
    writer->EndFrame();
    EXPECT_EQ(writer->State(), SettingsStore::Keeping::Saving);

    Log second;
    // The second store still works but keeps its values in memory, as its path shows.
    auto other = SettingsStore::OpenFile(path, second);
    EXPECT_EQ(other->State(), SettingsStore::Keeping::InUse);
    EXPECT_EQ(other->Path(), ":memory:");
    EXPECT_FALSE(other->HasKey("Coins"));
    EXPECT_TRUE(second.Contains(path + " is in use by another process"));
    // Saved only to memory; the reopened file must show the writer's 800 and not this 999.
    other->SetInt("Coins", 999);
    other->Save();

    EXPECT_EQ(RunChild([&]() -> int {
                Log childLog;
                auto child = SettingsStore::OpenFile(path, childLog);
                // Exit status 0 means the child was refused and saw none of the saved values.
                _exit(child->State() == SettingsStore::Keeping::InUse && !child->HasKey("Coins") ? 0 : 1);
              }),
              0)
        << "another process was let in";
    // Left pending on purpose: the writer still owns the file, and its destructor commits this.
    writer->SetInt("Coins", 800);
  }
  // Works because closing the writer released the file.
  auto reopened = file.Open();
  EXPECT_EQ(reopened->State(), SettingsStore::Keeping::Saving);
  EXPECT_EQ(reopened->GetInt("Coins"), 800);
  EXPECT_FALSE(HasProblems(file.log));
}

// Two games opening one save together each hold a read lock on the way to the exclusive one, and
// each may find the other's: a lock that goes a moment later must not refuse the game (both games
// were refused so). A reader holding the file past the store's busy wait stands in for the other.
TEST(SettingsStore, ALockHeldAMomentAtOpenIsWaitedOut) {
  StoreFile file;
  const std::string& path = file.path;
  file.Write([](SettingsStore& s) { s.SetInt("Coins", 400); });
  // The store opens in another process, as the other game would, once the reader holds the file
  // (forked before the reader opens: a child would take the parent's open connections for its own).
  int ready[2];
  // The pipe is the start signal: the child blocks reading it until the parent holds the lock.
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = StartChild([&]() -> int {
    char go = 0;
    // With its own copy of the write end closed, the child gets end of file instead of waiting for
    // good if the parent stops early.
    close(ready[1]);
    if (read(ready[0], &go, 1) != 1) _exit(2);
    Log childLog;
    auto store = SettingsStore::OpenFile(path, childLog);
    // Status 1 means the store opened without saving or without the coins; 2, above, means the
    // signal never came.
    _exit(store->State() == SettingsStore::Keeping::Saving && store->GetInt("Coins") == 400 ? 0 : 1);
  });
  ASSERT_GE(pid, 0);
  close(ready[0]);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
  // BEGIN alone takes no lock in SQLite; the SELECT takes the read lock and the open transaction
  // keeps it.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(write(ready[1], "g", 1), 1);
  close(ready[1]);
  // Let go well after the store's first try has given up (its busy wait is 0.2 s).
  poll(nullptr, 0, 400);
  // Ends the read transaction and with it the lock, so a later try by the child can succeed.
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_EQ(WaitForChild(pid), 0) << "a lock held for a moment refused the store";
}

// A save whose write-ahead log cannot be made (a read-only folder, a full disk) still shows the
// saved profile; changes wait in memory and reach the file once it can be written.
TEST(SettingsStore, AFileThatCannotBeWrittenIsReadAndWritingIsRetried) {
  StoreFile file;
  const std::string& path = file.path;
  // The store closes again here, which leaves the name of the WAL file free for the folder made
  // below.
  file.Write([](SettingsStore& s) {
    s.SetInt("Coins", 3000);
    s.SetString("Name", "Ann");
  });
  fs::create_directory(path + "-wal");  // where the log's side file must go: root cannot make it either
  Log& log = file.log;
  {
    auto store = file.Open();
    EXPECT_EQ(store->State(), SettingsStore::Keeping::ReadOnly);
    EXPECT_EQ(store->Path(), path);
    EXPECT_EQ(store->GetInt("Coins"), 3000);
    EXPECT_EQ(store->GetString("Name"), "Ann");
    EXPECT_TRUE(log.Contains(path + " cannot be written"));
    // Held in memory from here on, as the file cannot take it; reads must show it at once.
    store->SetInt("Coins", 3500);
    // Many frames pass so that retries which fail are covered too: the state must stay ReadOnly
    // and the change must not be lost.
    for (int frame = 0; frame < 200; ++frame) store->EndFrame();
    EXPECT_EQ(store->State(), SettingsStore::Keeping::ReadOnly);
    EXPECT_EQ(store->GetInt("Coins"), 3500);

    fs::remove(path + "-wal");
    // Retries do not have to happen on every frame, so the loop allows up to 200 and stops at the
    // first success.
    for (int frame = 0; frame < 200 && store->State() != SettingsStore::Keeping::Saving; ++frame) {
      store->SetInt("Frame", frame);
      store->EndFrame();
    }
    EXPECT_EQ(store->State(), SettingsStore::Keeping::Saving);
    EXPECT_TRUE(log.Contains("can be written again"));
  }
  // A fresh log, because the one above already holds the warning.
  Log again;
  auto reopened = SettingsStore::OpenFile(path, again);
  // 3500 was set while the file was unwritable, so finding it here shows that waiting changes were
  // written and not just later ones.
  EXPECT_EQ(reopened->GetInt("Coins"), 3500);
  EXPECT_EQ(reopened->GetString("Name"), "Ann");
  EXPECT_TRUE(reopened->HasKey("Frame"));
}

TEST(SettingsStore, ProcessDeathLosesOnlyTheUncommittedFrame) {
  StoreFile file;
  // The child opens its own store, commits one frame and leaves a second one pending.
  ASSERT_EQ(RunChild([&]() -> int {
              Log log;
              auto store = SettingsStore::OpenFile(file.path, log);
              store->SetInt("committed", 1);
              store->EndFrame();
              store->SetInt("pending", 2);
              _exit(0);  // no destructor: the process just ends mid-frame
            }),
            0);
  auto store = file.Open();
  EXPECT_EQ(store->GetInt("committed"), 1);
  EXPECT_FALSE(store->HasKey("pending"));
  // Opening after such a death is ordinary recovery and must not warn.
  EXPECT_FALSE(HasProblems(file.log));
}

TEST(SettingsStore, MovesAsideAFileThatIsNotAStore) {
  // make builds the bad file at the given path. The store must then rename it to path plus aside,
  // unchanged, and start afresh under the original name.
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* aside;  // the name the file is expected under afterwards
  };
  const Case cases[] = {
      {"garbage bytes", [](const std::string& p) { WriteBytes(p, std::string(3000, 'G') + "not a database"); },
       ".corrupt-1"},
      {"foreign SQLite file",
       [](const std::string& p) {
         // A valid database that belongs to something else must be kept as carefully as a broken
         // one.
         RunSql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
       },
       ".corrupt-1"},
      {"store of an unknown version",
       [](const std::string& p) {
         // Starts from a real store, so the version number is what makes it unacceptable.
         WriteStore(p, [](SettingsStore& s) { s.SetInt("Coins", 5); });
         RunSql(p, "PRAGMA journal_mode=DELETE; PRAGMA user_version = 99;");
       },
       ".corrupt-1"},
      {"store marker on a table of another shape",
       [](const std::string& p) {
         // The store's own marker ("HDRW"), so that only the table's shape is wrong.
         RunSql(p, "CREATE TABLE settings(name TEXT); PRAGMA application_id = " + std::to_string(0x48445257) +
                       "; PRAGMA user_version = 1;");
       },
       ".corrupt-1"},
      {"store with damaged pages",
       [](const std::string& p) {
         WriteStore(p, [](SettingsStore& s) {
           // 300 values of 100 bytes fill well over three pages of 4096 bytes, so there are pages
           // to damage beyond the first.
           for (int i = 0; i < 300; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
         });
         std::string bytes = ReadBytes(p);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Starts at the second page, leaving the header and the store's marker intact; the damage
         // shows only when later pages are read.
         for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
         WriteBytes(p, bytes);
       },
       ".corrupt-1"},
      {"store with rows out of key order",
       [](const std::string& p) {
         WriteStore(p, [](SettingsStore& s) {
           s.SetInt("KeyAAAA", 1);
           s.SetInt("KeyMMMM", 2);
         });
         // Renaming the first key in place leaves every page well formed, only the order wrong;
         // such a store acknowledges changes that a reopen does not show.
         std::string bytes = ReadBytes(p);
         size_t at = bytes.find("KeyAAAA");
         ASSERT_NE(at, std::string::npos);
         // Same length, so no offset moves. The stored order becomes KeyZZZZ, KeyMMMM, which is no
         // longer ascending.
         bytes.replace(at, 7, "KeyZZZZ");
         WriteBytes(p, bytes);
       },
       ".corrupt-1"},
      {"store with damaged free pages",
       [](const std::string& p) {
         WriteStore(p, [](SettingsStore& s) {
           for (int i = 0; i < 300; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
           s.EndFrame();
           s.DeleteAll();  // leaves most pages on the free list; a plain read never visits them
         });
         std::string bytes = ReadBytes(p);
         // Without the cast to unsigned, a byte of 0x80 or more would be negative and spoil the
         // number put together from it.
         auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
         // Bytes 32 to 35 of an SQLite header hold the page number of the first free-list page,
         // highest byte first.
         const size_t trunk = (byte(32) << 24) | (byte(33) << 16) | (byte(34) << 8) | byte(35);
         // 0 would mean an empty free list, and page 1 holds the header.
         ASSERT_GT(trunk, 1u);
         // Pages count from 1, so page 3, for example, covers bytes 8192 to 12287.
         for (size_t i = (trunk - 1) * 4096; i < trunk * 4096; ++i) bytes[i] = '\xff';
         WriteBytes(p, bytes);
       },
       ".corrupt-1"},
      {"empty file whose header points its free list past the end",
       [](const std::string& p) {
         RunSql(p, "CREATE TABLE t(x); DROP TABLE t;");  // no table, no marker: it looks new
         std::string bytes = ReadBytes(p);
         ASSERT_GE(bytes.size(), 40u);
         // The length 8 is needed because the literal begins with a NUL. The bytes replaced are
         // the header's first free-list page and its free-page count.
         bytes.replace(32, 8, std::string("\x00\x07\x30\x00\x00\x00\x00\x00", 8));
         WriteBytes(p, bytes);
       },
       ".corrupt-1"},
      {"store with a damaged header and frames still in its WAL",
       [](const std::string& p) {
         WriteStore(p, [](SettingsStore& s) { s.SetInt("a", 1); });
         ASSERT_EQ(RunChild([&]() -> int {
                     Log log;
                     auto store = SettingsStore::OpenFile(p, log);
                     store->SetInt("Coins", 5);
                     store->EndFrame();
                     _exit(0);  // dies before any checkpoint, so this frame lives only in the WAL
                   }),
                   0);
         // If the child's death had left no WAL, the case would not test what its name says.
         ASSERT_TRUE(fs::exists(p + "-wal"));
         std::string bytes = ReadBytes(p);
         // Exactly 16 bytes, the length of the text that opens every SQLite file, so the rest
         // keeps its place.
         bytes.replace(0, 16, "garbage garbage!");
         WriteBytes(p, bytes);
       },
       ".corrupt-1"},
      {"earlier corrupt file kept",
       [](const std::string& p) {
         // The name with 1 is taken, so the store must go on to 2 rather than overwrite the older
         // file.
         WriteBytes(p + ".corrupt-1", "older");
         WriteBytes(p, std::string(600, '\x7f'));
       },
       ".corrupt-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreFile file;
    const std::string& path = file.path;
    c.make(path);
    // Bytes are taken before the store opens the path, to prove later that the move altered
    // nothing.
    const std::string before = ReadBytes(path);
    const bool hadWal = fs::exists(path + "-wal");
    const std::string walBefore = hadWal ? ReadBytes(path + "-wal") : "";
    const std::string aside = path + c.aside;

    {
      auto store = file.Open();
      EXPECT_EQ(store->Path(), path);
      // Coins and key1 are values some of the cases wrote; the new store must not show them.
      EXPECT_FALSE(store->HasKey("Coins"));
      EXPECT_FALSE(store->HasKey("key1"));
      store->SetInt("fresh", 7);
    }
    auto warnings = file.log.Lines();
    // One warning per move, no more. This is an ASSERT because the lines below index the first
    // entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].level, LogLevel::Warning);
    EXPECT_NE(warnings[0].text.find(path + " "), std::string::npos) << warnings[0].text;
    EXPECT_NE(warnings[0].text.find(aside), std::string::npos) << warnings[0].text;
    // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
    EXPECT_TRUE(ReadBytes(aside) == before) << "the moved file was changed";
    if (hadWal) {
      // SQLite finds a WAL by the database's name, so it has to move along under the new name; it
      // may hold the only copy of committed frames.
      EXPECT_TRUE(ReadBytes(aside + "-wal") == walBefore) << "the moved file lost its WAL";
    }

    Log again;
    auto store = SettingsStore::OpenFile(path, again);
    EXPECT_EQ(store->GetInt("fresh"), 7);
    // The replacement is an ordinary store: opening it a second time logs nothing at all.
    EXPECT_EQ(again.Count(), 0u);
  }
}

TEST(SettingsStore, UnopenableFileFallsBackToMemory) {
  StoreFile file;
  const std::string& path = file.path;
  // A folder cannot be opened as a database, and unlike a damaged file it must stay where it is.
  fs::create_directory(path);  // a folder where the file should be
  auto store = file.Open();
  EXPECT_EQ(store->Path(), ":memory:");
  EXPECT_TRUE(file.log.Contains(path));
  EXPECT_TRUE(fs::is_directory(path));  // nothing was moved aside
  // The store in memory still takes writes and frames, so a caller needs no special path.
  store->SetInt("a", 3);
  store->EndFrame();
  EXPECT_EQ(store->GetInt("a"), 3);
}

TEST(SettingsStore, DefaultPathPrefersXdgDataHomeThenHome) {
  struct Case {
    // nullopt means the variable is unset, which differs from set but empty; both must lead to
    // HOME.
    std::optional<std::string> xdg;
    std::string want;
  };
  const Case cases[] = {
      {"/data/user", "/data/user/hedgerow/settings.db"},
      {std::nullopt, "/home/ann/.local/share/hedgerow/settings.db"},
      {"", "/home/ann/.local/share/hedgerow/settings.db"},
      {"relative/dir", "/home/ann/.local/share/hedgerow/settings.db"},  // relative values are ignored
  };
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    // Copies the value, since the pointer from getenv may not survive the setenv calls that
    // follow.
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      setenv(name, v->c_str(), 1);
    else
      unsetenv(name);
  };
  // The environment belongs to the whole test process, so the old values are put back at the end.
  const auto oldXdg = saved("XDG_DATA_HOME"), oldHome = saved("HOME");
  setenv("HOME", "/home/ann", 1);
  for (const Case& c : cases) {
    // Also serves to set up each case, because it can unset the variable as well as set it.
    restore("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(SettingsStore::DefaultPath(), c.want) << c.xdg.value_or("(unset)");
  }
  restore("XDG_DATA_HOME", oldXdg);
  restore("HOME", oldHome);
}

namespace {

// Trial 3, kind k, frame 12 gives "t3.k12", so trials sharing one file never reuse a key.
std::string CrashKey(int trial, const char* kind, int i) {
  return "t" + std::to_string(trial) + "." + kind + std::to_string(i);
}

std::string CrashPayload(int i) {
  // The text is doubled until it has at least 300 characters: "frame 7 " has 8 and ends at 512.
  // The number in it keeps payloads of different frames apart.
  std::string s = "frame " + std::to_string(i) + " ";
  while (s.size() < 300) s += s;
  return s;
}

// Child side: commits frame after frame, each reported only once its commit has returned.
[[noreturn]] void WriteFramesUntilKilled(const std::string& path, int trial, int reportFd) {
  Log log;
  auto store = SettingsStore::OpenFile(path, log);
  // A store that fell back to memory or logged anything would make the trial meaningless, so the
  // child exits with 2 and the parent notices.
  if (store->Path() != path || log.Count() != 0) _exit(2);
  for (int i = 0;; ++i) {
    // Two keys per frame let the parent detect a frame that was committed by half.
    store->SetInt(CrashKey(trial, "k", i), i);
    store->SetString(CrashKey(trial, "s", i), CrashPayload(i));
    store->EndFrame();
    // Comes after EndFrame, so a reported number vouches for a finished commit; a kill between the
    // two leaves a committed frame unreported.
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
}

// Collects the child's reports until the deadline, or until the pipe closes if there is none.
void ReadReports(int fd, std::optional<std::chrono::steady_clock::time_point> deadline, int& last) {
  int value;
  while (true) {
    // A timeout of -1 makes poll wait without limit, until data comes or the pipe closes.
    int timeoutMs = -1;
    if (deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      // Milliseconds are cut, not rounded: with 0.9 ms left this is already 0 and the loop ends
      // slightly early.
      if (left.count() <= 0) return;
      timeoutMs = static_cast<int>(left.count());
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return;
    ssize_t n = read(fd, &value, sizeof value);
    // 0 is end of file, which comes once every write end is closed and the pipe is drained.
    if (n <= 0) return;
    ASSERT_EQ(n, static_cast<ssize_t>(sizeof value));  // 4-byte pipe writes are atomic
    last = value;
  }
}

}  // namespace

TEST(SettingsStore, CommittedFramesSurviveSigkill) {
  StoreFile file;
  const std::string& path = file.path;
  // A fixed seed gives the same sequence of delays on each run, though where a kill lands still
  // depends on timing.
  std::mt19937 rng(90210);
  std::uniform_int_distribution<int> killAfterUs(0, 40000);
  std::vector<int> lastReported;  // per trial, -1 when no frame was reported

  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Counted from before the fork, so a short delay can kill the child before its first frame;
    // such a trial records -1.
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(killAfterUs(rng));
    pid_t pid = StartChild([&]() -> int {
      close(fds[0]);
      WriteFramesUntilKilled(path, trial, fds[1]);
    });
    ASSERT_GE(pid, 0);
    // The parent must drop its copy of the write end, or the last ReadReports would never see the
    // pipe close.
    close(fds[1]);
    int last = -1;
    ReadReports(fds[0], killAt, last);
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped it can write nothing more, so what is left in the pipe is final.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ReadReports(fds[0], std::nullopt, last);  // reports already in the pipe still count
    close(fds[0]);
    // An exit status of 2 or 3 would mean the writer gave up by itself and the kill tested
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "writer stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    lastReported.push_back(last);

    Log log;
    // All trials share one file, so each open has to recover what the latest kill left; this store
    // closes before the next child starts.
    auto store = SettingsStore::OpenFile(path, log);
    ASSERT_EQ(store->Path(), path);
    ASSERT_EQ(log.Count(), 0u) << log.Lines()[0].text;
    // Checks earlier trials again too, since a recovery could also damage frames that had survived
    // before.
    for (int t = 0; t <= trial; ++t) {
      for (int i = 0; i <= lastReported[t]; ++i) {
        ASSERT_EQ(store->GetInt(CrashKey(t, "k", i), -1), i) << "trial " << t << " frame " << i;
        ASSERT_EQ(store->GetString(CrashKey(t, "s", i)), CrashPayload(i)) << "trial " << t << " frame " << i;
      }
    }
    // The frame in flight is all there or not at all, and nothing after it.
    const int inFlight = last + 1;
    EXPECT_EQ(store->HasKey(CrashKey(trial, "k", inFlight)), store->HasKey(CrashKey(trial, "s", inFlight)));
    EXPECT_FALSE(store->HasKey(CrashKey(trial, "k", inFlight + 1)));
  }
  // No kill may leave a file that the store takes for corrupt and moves aside.
  EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
  int totalFrames = 0;
  // Frames count from 0, so a last report of 11 adds 12 and a trial without reports adds -1 + 1 =
  // 0.
  for (int last : lastReported) totalFrames += last + 1;
  EXPECT_GT(totalFrames, 0) << "no frame was ever committed; the kills came too early to test anything";
}
