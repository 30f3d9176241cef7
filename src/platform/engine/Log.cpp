/*
 * Keeps recent lines in memory and passes each new one to the sinks. One mutex guards the lines,
 * sinks, clock and dropped count; Write does its bookkeeping under it and calls the sinks after
 * letting go.
 */
#include "platform/engine/Log.h"

#include "platform/engine/History.h"

namespace hedgerow {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string text) {
  std::vector<Sink> sinks;
  LogLine line{level, std::move(text), 0.0};
  {
    std::lock_guard lock(mutex_);
    // Runs with the mutex held, so the clock must not call back into this log. With no clock the
    // time stays 0.
    if (clock_) line.gameTime = clock_();
    lines_.push_back(line);
    dropped_ += TrimHistory(lines_);
    sinks = sinks_;
  }
  // Working on a copy without the lock lets a sink write to the log or add another sink.
  for (auto& sink : sinks) sink(line);
}

std::vector<LogLine> Log::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

size_t Log::Count() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

size_t Log::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

bool Log::Has(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.text == text) return true;
  return false;
}

bool Log::HasLevel(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.level == level && l.text == text) return true;
  return false;
}

bool Log::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void Log::AddSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::SetClock(std::function<double()> clock) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
}

}  // namespace hedgerow
