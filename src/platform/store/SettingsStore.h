#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/engine/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hedgerow {

// The persistent key-value settings: int, float and string values kept in one SQLite file (WAL mode).
// Reads come from a cache; changes are written together, in one transaction, by EndFrame() or Save(),
// so a crash loses at most the changes of the current frame. Owned and used by the main thread only.
class SettingsStore {
 public:
  // Opens the store file, creating its folders as needed, and holds it for this store alone while
  // open (SQLite's exclusive lock): another process on the same file is refused, never interleaved.
  // A file that is not a valid store is moved aside to an unused "<file>.corrupt-<n>" with a warning
  // naming both paths, and a fresh store starts. A file that can be read but not written (a read-only
  // folder, a disk full at start) is read, its changes are kept in memory, and writing is retried
  // now and then. If the file cannot be used at all the store runs in memory, with an error logged.
  // Never throws.
  static std::unique_ptr<SettingsStore> OpenFile(const std::string& path, Log& log);
  static std::unique_ptr<SettingsStore> OpenInMemory(Log& log);
  // $XDG_DATA_HOME/hedgerow/settings.db, else $HOME/.local/share/hedgerow/settings.db.
  static std::string DefaultPath();

  ~SettingsStore();  // commits pending changes
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A missing key, or one holding another type, reads as the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  // Setting a key replaces its value and its type.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every key with its value (ints as integers, floats as numbers with a fraction, strings), sorted
  // by key: what the store holds, for state hashes and traces.
  nlohmann::json Contents() const;
  // Changes whenever the contents may have changed: what caches of them compare against.
  uint64_t Revision() const { return revision_; }

  // Both write every pending change in one transaction. A failed write is logged and retried next time.
  void Save();
  void EndFrame();

  // The file in use, or ":memory:" when the store is not kept on disk.
  const std::string& Path() const;
  // How the file is being kept.
  enum class Keeping { Saving, ReadOnly, InMemory, InUse };
  // Saving: changes reach the file. ReadOnly: the file's settings were read, changes wait in memory
  // while writing is retried. InMemory: nothing on disk. InUse: another process holds the file;
  // nothing of it was read and the store runs in memory.
  Keeping State() const { return state_; }

 private:
  using Value = std::variant<int, float, std::string>;
  enum class ConnectResult { Ok, NotAStore, Failed, InUse };

  SettingsStore(Log& log, std::string path);
  ConnectResult Connect(std::string& reason);
  ConnectResult CheckSchema(std::string& reason);
  bool Prepare(std::string& reason);
  bool Load(std::string& reason);
  bool ReadSnapshot(std::string& reason);
  void RetryWriting();
  void Disconnect();
  void Set(const std::string& key, Value value);
  void Commit();
  bool WritePending(std::string& error);

  Log& log_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* load_ = nullptr;  // reads every row once, as the store opens
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unordered_map<std::string, Value> values_;
  uint64_t revision_ = 0;
  std::unordered_set<std::string> dirty_;  // changed or deleted since the last commit
  bool clearAll_ = false;                  // DeleteAll() since the last commit
  bool commitFailing_ = false;             // so a lasting failure is logged once, not every frame
  Keeping state_ = Keeping::InMemory;
  int commitsUntilRetry_ = 0;  // while read-only: commits left before writing is tried again
};

}  // namespace hedgerow
