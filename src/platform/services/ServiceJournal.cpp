/*
 * Keeps a mutex-guarded list of recorded calls and answers queries by copying or counting under
 * the lock. An entry's index is its position in the list plus the number already dropped, so an
 * index stays valid while old entries are trimmed, until Clear restarts the numbering at zero.
 * Recording also hands the entry to the sinks.
 */
#include "platform/services/ServiceJournal.h"

#include <fmt/format.h>

#include "platform/engine/History.h"

namespace hedgerow {

std::string JournalEntry::ToString() const {
  std::string text = fmt::format("[{:.3f}] {} {}", realTime, service, call);
  if (!detail.empty()) text += " " + detail;
  return text;
}

std::size_t ServiceJournal::Record(std::string service, std::string call, std::string detail, double realTime) {
  JournalEntry entry{std::move(service), std::move(call), std::move(detail), realTime};
  std::vector<Sink> sinks;
  std::size_t index;
  {
    std::lock_guard lock(mutex_);
    index = dropped_ + entries_.size();
    entries_.push_back(entry);
    dropped_ += TrimHistory(entries_);
    // Copied under the lock and called after its release, so a sink may call back into the journal
    // without deadlocking on the non-recursive mutex.
    sinks = sinks_;
  }
  for (auto& sink : sinks) sink(entry);
  return index;
}

std::size_t ServiceJournal::Size() const {
  std::lock_guard lock(mutex_);
  return dropped_ + entries_.size();
}

std::vector<JournalEntry> ServiceJournal::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

// With 10 dropped and 5 kept, index 12 starts at position 2, index 4 at the oldest kept entry, and
// 15 or more returns nothing.
std::vector<JournalEntry> ServiceJournal::Since(std::size_t index) const {
  std::lock_guard lock(mutex_);
  // Indices count every entry ever recorded; the dropped ones are simply no longer there.
  std::size_t at = index < dropped_ ? 0 : index - dropped_;
  if (at >= entries_.size()) return {};
  return {entries_.begin() + static_cast<std::ptrdiff_t>(at), entries_.end()};
}

bool ServiceJournal::Has(std::string_view call) const { return Count(call) > 0; }

bool ServiceJournal::Has(std::string_view call, std::string_view detail) const { return Count(call, detail) > 0; }

std::size_t ServiceJournal::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

std::size_t ServiceJournal::Count(std::string_view call) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (auto& e : entries_)
    if (e.call == call) ++n;
  return n;
}

std::size_t ServiceJournal::Count(std::string_view call, std::string_view detail) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (auto& e : entries_)
    if (e.call == call && e.detail == detail) ++n;
  return n;
}

std::vector<std::string> ServiceJournal::Lines(std::size_t since) const {
  std::vector<std::string> lines;
  // Since takes the lock itself and returns a copy, so locking here as well would deadlock.
  for (auto& e : Since(since)) lines.push_back(e.detail.empty() ? e.call : e.call + " " + e.detail);
  return lines;
}

void ServiceJournal::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  dropped_ = 0;
}

void ServiceJournal::AddSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

}  // namespace hedgerow
