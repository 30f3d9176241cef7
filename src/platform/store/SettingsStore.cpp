#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <utility>

namespace hedgerow {

namespace {

constexpr const char* kMemoryPath = ":memory:";
// While the file cannot be written, another try every this many commits (frames with changes).
constexpr int kCommitsBetweenRetries = 120;
// Two games opening one save in the same instant can each find the other's read lock on the way to
// its exclusive one, and both give way at once: the opening tries again for this long, a little
// apart each time, so that one takes the file and the other finds it held.
constexpr auto kInUseRetryFor = std::chrono::milliseconds(1000);
constexpr int kInUsePauseLeastMs = 5, kInUsePauseMostMs = 40;
// Marks the file as ours ("HDRW"), so any other SQLite file is told apart from a store.
constexpr int kApplicationId = 0x48445257;
constexpr int kSchemaVersion = 1;

// Type tags as stored in the file.
constexpr int kIntType = 1;
constexpr int kFloatType = 2;
constexpr int kStringType = 3;

// Floats are kept as their bit pattern: SQLite stores NaN as NULL and may fold -0.0 into 0.
constexpr const char* kCreateTable = R"(
  CREATE TABLE IF NOT EXISTS settings(
    key TEXT PRIMARY KEY NOT NULL,
    type INTEGER NOT NULL,
    value NOT NULL,
    CHECK ((type = 1 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR
           (type = 2 AND typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295) OR
           (type = 3 AND typeof(value) = 'text'))
  ) WITHOUT ROWID;
)";

constexpr const char* kUpsert = "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)";
constexpr const char* kDeleteOne = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";

// A file name as an SQLite URI path.
std::string UriPath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Damage to the file itself, as opposed to a lock, a permission or an I/O fault.
bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Runs a one-value query; returns the SQLite result code.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

int QueryInt(sqlite3* db, const char* sql, long long& out) {
  std::string text;
  int rc = QueryText(db, sql, text);
  if (rc == SQLITE_OK) out = std::strtoll(text.c_str(), nullptr, 10);
  return rc;
}

// The first unused "<path>.corrupt-<n>"; the file and its WAL side files move together, so a stale
// WAL is never replayed into the fresh store.
bool MoveAside(const std::string& path, std::string& aside, std::string& reason) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int n = 1;; ++n) {
    aside = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec)) break;
  }
  fs::rename(path, aside, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  // Each moved if it is there: a rename of a missing file fails as cheaply as asking for it.
  for (const char* side : {"-wal", "-shm", "-journal"}) fs::rename(path + side, aside + side, ec);
  return true;
}

}  // namespace

SettingsStore::SettingsStore(Log& log, std::string path) : log_(log), path_(std::move(path)) {}

SettingsStore::~SettingsStore() {
  Save();
  Disconnect();
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& path, Log& log) {
  std::unique_ptr<SettingsStore> store(new SettingsStore(log, path));
  std::error_code ec;
  std::string reason;
  ConnectResult result = store->Connect(reason);
  // The folders are made only when the file could not be opened: once they exist (every open but
  // the first), looking for them would cost a file-system lookup per open.
  if (result == ConnectResult::Failed) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && std::filesystem::create_directories(parent, ec)) result = store->Connect(reason);
  }
  if (result == ConnectResult::InUse) {
    std::minstd_rand jitter(std::random_device{}());
    std::uniform_int_distribution<int> pause(kInUsePauseLeastMs, kInUsePauseMostMs);
    const auto until = std::chrono::steady_clock::now() + kInUseRetryFor;
    while (result == ConnectResult::InUse && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(pause(jitter)));
      result = store->Connect(reason);
    }
  }
  if (result == ConnectResult::NotAStore) {
    std::string aside, moveReason;
    if (MoveAside(path, aside, moveReason)) {
      log.Warning("Settings store " + path + " is not a valid store (" + reason + "); moved it to " + aside +
                  " and started a fresh store");
      result = store->Connect(reason);
    } else {
      reason += "; could not move it aside: " + moveReason;
    }
  }
  if (result == ConnectResult::InUse) {
    log.Error("Settings store " + path + " is in use by another process; settings are kept in memory only");
    store->path_ = kMemoryPath;
    std::string memoryReason;
    if (store->Connect(memoryReason) != ConnectResult::Ok)
      log.Error("Settings store in memory failed: " + memoryReason);
    store->state_ = Keeping::InUse;
    return store;
  }
  if (result != ConnectResult::Ok) {
    std::string readReason;
    if (std::filesystem::is_regular_file(path, ec) && store->ReadSnapshot(readReason)) {
      log.Error("Settings store " + path + " cannot be written (" + reason +
                "); its settings were read, changes are kept in memory and writing is retried");
      store->state_ = Keeping::ReadOnly;
      store->commitsUntilRetry_ = kCommitsBetweenRetries;
      return store;
    }
    log.Error("Settings store " + path + " cannot be used (" + reason + "); settings are kept in memory only");
    store->path_ = kMemoryPath;
    if (store->Connect(reason) != ConnectResult::Ok) log.Error("Settings store in memory failed: " + reason);
  }
  return store;
}

bool SettingsStore::ReadSnapshot(std::string& reason) {
  // Read-only first (with the log, if it can be read); then the file alone, as it was last
  // checkpointed, when even the log cannot be opened. A file that was read and found not to be a
  // store is not read a second time.
  for (const char* how : {"?mode=ro", "?immutable=1"}) {
    std::string uri = "file:" + UriPath(path_) + how;
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
      reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
      Disconnect();
      continue;
    }
    // Exclusive: no shared-memory side file is needed to read the log.
    sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    long long appId = 0, version = 0;
    std::string check;
    int rc = QueryInt(db_, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK && appId == kApplicationId) rc = QueryInt(db_, "PRAGMA user_version", version);
    if (rc == SQLITE_OK && version == kSchemaVersion) rc = QueryText(db_, "PRAGMA integrity_check(1)", check);
    bool ours = rc == SQLITE_OK && check == "ok";
    bool loaded = ours && Load(reason);
    Disconnect();
    if (loaded) return true;
    if (!ours) reason = "not a readable store";
    if (!ours && rc == SQLITE_OK) break;  // read with its log, and not a store
  }
  values_.clear();
  ++revision_;
  return false;
}

void SettingsStore::RetryWriting() {
  if (--commitsUntilRetry_ > 0) return;
  commitsUntilRetry_ = kCommitsBetweenRetries;
  // What the game changed since stands; the file's other values were read at the start.
  auto values = std::move(values_);
  std::string reason;
  ConnectResult result = Connect(reason);
  values_ = std::move(values);
  ++revision_;
  if (result != ConnectResult::Ok) return;
  state_ = Keeping::Saving;
  log_.Info("Settings store " + path_ + ": the file can be written again");
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory(Log& log) {
  std::unique_ptr<SettingsStore> store(new SettingsStore(log, kMemoryPath));
  std::string reason;
  if (store->Connect(reason) != ConnectResult::Ok) log.Error("Settings store in memory failed: " + reason);
  return store;
}

std::string SettingsStore::DefaultPath() {
  namespace fs = std::filesystem;
  fs::path base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {  // a relative value is invalid and ignored
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && home[0] ? home : ".") / ".local" / "share";
  }
  return (base / "hedgerow" / "settings.db").string();
}

SettingsStore::ConnectResult SettingsStore::Connect(std::string& reason) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Disconnect();
    return ConnectResult::Failed;
  }
  // Short: a frame must not stall on another process's lock; a failed commit is retried next frame.
  sqlite3_busy_timeout(db_, 200);
  // Closing would fold the WAL into the file; a file we reject must be set aside exactly as it was.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (path_ != kMemoryPath) {
    // The file is this store's alone while it is open: two processes each caching and writing their
    // own totals would silently overwrite each other. The lock is taken before anything is read and
    // held until the store closes.
    sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    int lock = sqlite3_exec(db_, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
    if ((lock & 0xff) == SQLITE_BUSY || (lock & 0xff) == SQLITE_LOCKED) {
      reason = "in use by another process";
      Disconnect();
      return ConnectResult::InUse;
    }
    if (lock != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  ConnectResult result = CheckSchema(reason);
  if (result == ConnectResult::Ok && !(Prepare(reason) && Load(reason))) {
    // A settings table not shaped like ours fails to prepare with a plain SQLITE_ERROR.
    int code = sqlite3_errcode(db_);
    result = IsDamage(code) || code == SQLITE_ERROR ? ConnectResult::NotAStore : ConnectResult::Failed;
  }
  if (result != ConnectResult::Ok) {
    Disconnect();
    return result;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  state_ = path_ == kMemoryPath ? Keeping::InMemory : Keeping::Saving;
  return result;
}

SettingsStore::ConnectResult SettingsStore::CheckSchema(std::string& reason) {
  auto failed = [&](const char* what) {
    reason = std::string(what) + ": " + sqlite3_errmsg(db_);
    return IsDamage(sqlite3_errcode(db_)) ? ConnectResult::NotAStore : ConnectResult::Failed;
  };
  // Read-only checks first, so a file that is not ours is left exactly as it was.
  long long appId = 0, version = 0, objects = 0;
  if (QueryInt(db_, "PRAGMA application_id", appId) != SQLITE_OK) return failed("reading the header");
  if (QueryInt(db_, "SELECT count(*) FROM sqlite_master", objects) != SQLITE_OK) return failed("reading the schema");
  if (QueryInt(db_, "PRAGMA user_version", version) != SQLITE_OK) return failed("reading the header");
  bool fresh = appId == 0 && version == 0 && objects == 0;
  if (!fresh) {
    if (appId != kApplicationId) {
      reason = "not a settings store file";
      return ConnectResult::NotAStore;
    }
    if (version != kSchemaVersion) {
      reason = "unknown store version " + std::to_string(version);
      return ConnectResult::NotAStore;
    }
  }
  std::string check;
  // The full check: the quick one misses rows out of key order, on which later writes can be
  // acknowledged and lost. A file that looks new is checked too: a damaged header (a free list
  // pointing past the end) would make the writes on it lost at the next open. The store is a few
  // pages, so this costs next to nothing.
  if (QueryText(db_, "PRAGMA integrity_check(1)", check) != SQLITE_OK) return failed("checking the file");
  if (check != "ok") {
    for (char& c : check)
      if (c == '\n') c = ' ';  // keep the log line on one line
    reason = "damaged: " + check;
    return ConnectResult::NotAStore;
  }

  // The table's shape too, while nothing has been written: switching the journal mode below
  // rewrites the header, and a file carrying our marker on a table of another shape must still be
  // set aside exactly as it was. The statements are kept for the store's use.
  if (!fresh) {
    const std::pair<sqlite3_stmt**, const char*> probes[] = {
        {&load_, kSelectAll}, {&upsert_, kUpsert}, {&delete_, kDeleteOne}};
    for (const auto& [stmt, sql] : probes) {
      int rc = sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr);
      if (rc != SQLITE_OK) {
        reason = std::string("not a settings table: ") + sqlite3_errmsg(db_);
        return IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR ? ConnectResult::NotAStore : ConnectResult::Failed;
      }
    }
  }

  std::string mode;
  if (QueryText(db_, "PRAGMA journal_mode=WAL", mode) != SQLITE_OK) return failed("setting the journal mode");
  if (mode != "wal" && path_ != kMemoryPath)
    log_.Warning("Settings store " + path_ + " runs in journal mode '" + mode + "' instead of WAL");
  // FULL: with WAL, NORMAL could lose the last committed frames on power loss.
  if (sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return failed("setting synchronous mode");

  if (fresh) {
    char* error = nullptr;
    std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateTable +
                      "PRAGMA application_id = " + std::to_string(kApplicationId) + ";" +
                      "PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      reason = std::string("creating the store: ") + (error ? error : "unknown error");
      sqlite3_free(error);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return ConnectResult::Failed;
    }
  }
  return ConnectResult::Ok;
}

bool SettingsStore::Prepare(std::string& reason) {
  struct Statement {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Statement statements[] = {
      {&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"},   {&rollback_, "ROLLBACK"},
      {&upsert_, kUpsert},          {&delete_, kDeleteOne}, {&deleteAll_, "DELETE FROM settings"},
  };
  for (const Statement& s : statements) {
    if (*s.stmt) continue;  // prepared while the table's shape was checked
    if (sqlite3_prepare_v2(db_, s.sql, -1, s.stmt, nullptr) != SQLITE_OK) {
      reason = std::string("preparing '") + s.sql + "': " + sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

bool SettingsStore::Load(std::string& reason) {
  // Prepared already when the table's shape was checked; only read once, so not kept after.
  sqlite3_stmt* stmt = load_;
  load_ = nullptr;
  if (!stmt && sqlite3_prepare_v2(db_, kSelectAll, -1, &stmt, nullptr) != SQLITE_OK) {
    reason = std::string("reading the settings: ") + sqlite3_errmsg(db_);
    return false;
  }
  values_.clear();
  ++revision_;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(stmt, 0);
    if (!keyText) {
      log_.Warning("Settings store " + path_ + ": a row without a key is ignored");
      continue;
    }
    std::string key(reinterpret_cast<const char*>(keyText), sqlite3_column_bytes(stmt, 0));
    int type = sqlite3_column_int(stmt, 1);
    int storage = sqlite3_column_type(stmt, 2);
    sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
    // The table's CHECK rules these out, but a file edited by hand may still carry them.
    if (type == kIntType && storage == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
        number <= std::numeric_limits<int>::max()) {
      values_[key] = static_cast<int>(number);
    } else if (type == kFloatType && storage == SQLITE_INTEGER && number >= 0 &&
               number <= std::numeric_limits<std::uint32_t>::max()) {
      values_[key] = std::bit_cast<float>(static_cast<std::uint32_t>(number));
    } else if (type == kStringType && storage == SQLITE_TEXT) {
      values_[key] =
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)), sqlite3_column_bytes(stmt, 2));
    } else {
      log_.Warning("Settings store " + path_ + ": key '" + key + "' has an invalid value and is ignored");
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    reason = std::string("reading the settings: ") + sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

void SettingsStore::Disconnect() {
  for (sqlite3_stmt** stmt : {&load_, &begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void SettingsStore::Set(const std::string& key, Value value) {
  values_[key] = std::move(value);
  ++revision_;
  dirty_.insert(key);
}

nlohmann::json SettingsStore::Contents() const {
  nlohmann::json out = nlohmann::json::object();  // a std::map: sorted by key
  for (auto& entry : values_) {
    const std::string& key = entry.first;
    std::visit([&out, &key](const auto& v) { out[key] = v; }, entry.second);
  }
  return out;
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  ++revision_;
  dirty_.insert(key);
}

void SettingsStore::DeleteAll() {
  values_.clear();
  ++revision_;
  dirty_.clear();
  clearAll_ = true;
}

void SettingsStore::Save() {
  if (state_ == Keeping::ReadOnly) commitsUntilRetry_ = 1;  // saving is asked for now: try the file at once
  Commit();
}
void SettingsStore::EndFrame() { Commit(); }

const std::string& SettingsStore::Path() const { return path_; }

void SettingsStore::Commit() {
  if (dirty_.empty() && !clearAll_) return;
  if (state_ == Keeping::ReadOnly) RetryWriting();
  if (!db_) return;
  std::string error;
  if (!WritePending(error)) {
    if (!commitFailing_) log_.Error("Settings store " + path_ + ": saving failed (" + error + "); will retry");
    commitFailing_ = true;
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
    return;
  }
  if (commitFailing_) log_.Info("Settings store " + path_ + ": saving works again");
  commitFailing_ = false;
  dirty_.clear();
  clearAll_ = false;
}

bool SettingsStore::WritePending(std::string& error) {
  auto run = [&](sqlite3_stmt* stmt) {
    bool done = sqlite3_step(stmt) == SQLITE_DONE;
    if (!done) error = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return done;
  };
  if (!run(begin_)) return false;
  if (clearAll_ && !run(deleteAll_)) return false;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (!run(delete_)) return false;
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&it->second)) {
      sqlite3_bind_int(upsert_, 2, kIntType);
      sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&it->second)) {
      sqlite3_bind_int(upsert_, 2, kFloatType);
      sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
      const std::string& s = std::get<std::string>(it->second);
      sqlite3_bind_int(upsert_, 2, kStringType);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    if (!run(upsert_)) return false;
  }
  return run(commit_);
}

}  // namespace hedgerow
