#pragma once
#include <cstddef>
#include <vector>

namespace hedgerow {

// How many entries a record of what happened (the log, the journals) keeps: enough for any test or
// script to look back on, and memory stays flat however long the game plays.
constexpr std::size_t kHistoryLimit = 10000;

// Once the record is past the limit, drops its older half (in one go, so each entry costs O(1)).
// Returns how many entries were dropped.
template <class T>
std::size_t TrimHistory(std::vector<T>& entries, std::size_t limit = kHistoryLimit) {
  if (entries.size() <= limit) return 0;
  std::size_t drop = entries.size() - limit / 2;
  entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(drop));
  return drop;
}

}  // namespace hedgerow
