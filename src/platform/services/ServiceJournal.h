#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hedgerow {

struct JournalEntry {
  std::string service;  // "ads", "analytics", "remote-config", "localization", "application"
  std::string call;     // the operation, or "Notify" for a notification the service raised
  std::string detail;   // its arguments or outcome, as text
  double realTime;      // the engine's real time when it happened

  // "[12.500] ads ShowBanner view=1 placement=2"
  std::string ToString() const;
};

// Every call the game made into the outside services, in order. Thread-safe: the
// remote-configuration worker records here too.
class ServiceJournal {
 public:
  using Sink = std::function<void(const JournalEntry&)>;

  // Returns the index of the new entry. Indices count every entry recorded; only the latest
  // kHistoryLimit or so are kept, so a long play keeps memory flat.
  std::size_t Record(std::string service, std::string call, std::string detail, double realTime);

  std::size_t Size() const;
  // The entries kept, oldest first, and how many older ones were dropped.
  std::vector<JournalEntry> Entries() const;
  std::size_t Dropped() const;
  // Entries from the index on, so a test can look only at what one step caused.
  std::vector<JournalEntry> Since(std::size_t index) const;

  // Call names are unique across the services, so these need no service name.
  bool Has(std::string_view call) const;
  bool Has(std::string_view call, std::string_view detail) const;
  std::size_t Count(std::string_view call) const;
  std::size_t Count(std::string_view call, std::string_view detail) const;
  // "call detail" of each entry from the index on (just "call" when there is no detail).
  std::vector<std::string> Lines(std::size_t since = 0) const;

  void Clear();
  // Sinks run on the recording thread, outside the journal's lock.
  void AddSink(Sink sink);

 private:
  mutable std::mutex mutex_;
  std::vector<JournalEntry> entries_;
  std::size_t dropped_ = 0;
  std::vector<Sink> sinks_;
};

}  // namespace hedgerow
