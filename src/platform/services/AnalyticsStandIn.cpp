/*
 * Keeps analytics events in memory and, when an output file is set, also appends them to it. The
 * LogEvent forms each build an AnalyticsEvent for Send, which stamps the time and decides under
 * the lock whether the event goes through. Journalling and throwing happen after the lock is
 * released. The same lock guards the event list, the output file and the forced failure.
 */
#include "platform/services/AnalyticsStandIn.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/History.h"

namespace hedgerow {

namespace {
const char* const kService = "analytics";
}

std::string AnalyticsEvent::ToJson() const {
  nlohmann::json line = {{"time", realTime}, {"event", name}};
  nlohmann::json params = nlohmann::json::object();
  // An event without a parameter matches neither line and is written with an empty params object.
  if (auto* n = std::get_if<std::int64_t>(&paramValue)) params[paramName] = *n;
  if (auto* s = std::get_if<std::string>(&paramValue)) params[paramName] = *s;
  line["params"] = std::move(params);
  return line.dump();
}

AnalyticsStandIn::AnalyticsStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal)
    : log_(log), clock_(clock), journal_(journal) {}

void AnalyticsStandIn::LogEvent(const std::string& name) { Send({name, {}, std::monostate{}, 0}); }

void AnalyticsStandIn::LogEvent(const std::string& name, const std::string& paramName, std::int64_t value) {
  Send({name, paramName, value, 0});
}

void AnalyticsStandIn::LogEvent(const std::string& name, const std::string& paramName, const std::string& value) {
  Send({name, paramName, value, 0});
}

// The first failing check gives the message, and a forced failure comes before the event's own
// faults. A failed event is journalled as LogEventFailed but not added to the list.
void AnalyticsStandIn::Send(AnalyticsEvent event) {
  event.realTime = clock_.RealTime();
  std::string detail = event.name;
  if (auto* n = std::get_if<std::int64_t>(&event.paramValue)) detail += fmt::format(" {}={}", event.paramName, *n);
  if (auto* s = std::get_if<std::string>(&event.paramValue)) detail += fmt::format(" {}=\"{}\"", event.paramName, *s);

  std::string failure;
  {
    std::lock_guard lock(mutex_);
    if (!failing_.empty())
      failure = failing_;
    else if (event.name.empty())
      failure = "analytics: event name is empty";
    else if (!std::holds_alternative<std::monostate>(event.paramValue) && event.paramName.empty())
      failure = "analytics: event \"" + event.name + "\" has a parameter without a name";
    else if (output_.is_open()) {
      output_ << event.ToJson() << '\n';
      // Flushing each line makes a write error show up in the call for that event, not in a later
      // one.
      output_.flush();
      if (!output_) failure = "analytics: cannot write to " + outputPath_;
    }
    if (failure.empty()) {
      events_.push_back(event);
      TrimHistory(events_);  // the journal keeps the count; memory stays flat over a long play
    }
  }
  if (!failure.empty()) {
    journal_.Record(kService, "LogEventFailed", detail + " (" + failure + ")", event.realTime);
    throw std::runtime_error(failure);
  }
  journal_.Record(kService, "LogEvent", detail, event.realTime);
}

// Returns a copy, so the caller can read it without the lock while other threads log.
std::vector<AnalyticsEvent> AnalyticsStandIn::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

bool AnalyticsStandIn::Sent(const std::string& name) const {
  std::lock_guard lock(mutex_);
  for (auto& e : events_)
    if (e.name == name) return true;
  return false;
}

void AnalyticsStandIn::SetOutputFile(const std::string& path) {
  journal_.Record(kService, "SetOutputFile", path, clock_.RealTime());
  std::lock_guard lock(mutex_);
  if (output_.is_open()) output_.close();
  output_.clear();
  outputPath_ = path;
  if (path.empty()) return;
  output_.open(path, std::ios::out | std::ios::app);
  // After a failed open no file is set, so later events are still kept in memory instead of
  // failing. The previous file is already closed by then.
  if (!output_) {
    std::string message = "analytics: cannot open " + path + " for appending (" + std::strerror(errno) + ")";
    outputPath_.clear();
    output_.clear();
    log_.Error(message);
    throw std::runtime_error(message);
  }
}

void AnalyticsStandIn::SetFailing(const std::string& message) {
  journal_.Record(kService, "SetFailing", message, clock_.RealTime());
  std::lock_guard lock(mutex_);
  failing_ = message;
}

}  // namespace hedgerow
