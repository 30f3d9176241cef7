#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hedgerow {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
  double gameTime;  // game time when the line was written
};

// The engine's log. Kept in memory for tests; the runner adds a sink for stderr or a file.
// Thread-safe: the remote-configuration worker writes here too.
class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
  void Write(LogLevel level, std::string text);

  // A copy, so a reader never races the worker thread. The latest lines only: the oldest go once
  // there are more than kHistoryLimit.
  std::vector<LogLine> Lines() const;
  size_t Count() const;
  // Lines no longer kept.
  size_t Dropped() const;
  // True when some line of the level (or any level, if none given) equals the text.
  bool Has(std::string_view text) const;
  bool HasLevel(LogLevel level, std::string_view text) const;
  // True when some line contains the fragment.
  bool Contains(std::string_view fragment) const;
  void Clear();

  void AddSink(Sink sink);
  void SetClock(std::function<double()> clock);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  size_t dropped_ = 0;
  std::vector<Sink> sinks_;
  std::function<double()> clock_;
};

}  // namespace hedgerow
