/*
 * Plays the application's platform services without touching the system: URLs and quit requests
 * are only stored, and downloads are answered from a table of routes. DownloadText queues a record
 * that is shared with the caller, and a later Tick has Answer fill it, marks it done and runs its
 * callback. Apart from the plain getters and setters in the header, calls are journalled through
 * Record with the clock's real time. Tick must be called regularly, since no download ends without
 * it.
 */
#include "platform/services/ApplicationStandIn.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace hedgerow {

namespace {
const char* const kService = "application";
}

ApplicationStandIn::ApplicationStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal)
    : log_(log), clock_(clock), journal_(journal) {}

void ApplicationStandIn::Record(const std::string& call, const std::string& detail) const {
  journal_.Record(kService, call, detail, clock_.RealTime());
}

// An empty URL earns a warning but is still journalled and stored, so OpenedUrls mirrors the calls
// made.
void ApplicationStandIn::OpenUrl(const std::string& url) {
  Record("OpenUrl", url);
  if (url.empty()) log_.Warning("Application: OpenUrl with an empty URL");
  openedUrls_.push_back(url);
}

void ApplicationStandIn::Quit() {
  Record("Quit", {});
  quitRequested_ = true;
}

bool ApplicationStandIn::InternetReachable() const {
  Record("InternetReachable", reachable_ ? "true" : "false");
  return reachable_;
}

void ApplicationStandIn::SetInternetReachable(bool reachable) {
  Record("SetInternetReachable", reachable ? "true" : "false");
  reachable_ = reachable;
}

// Shares routes_ with ServeText, so the latest call for a URL wins, whichever of the two it was.
// The file is not opened here but when a download is answered, so it may be created or changed
// after mapping.
void ApplicationStandIn::MapUrl(const std::string& url, const std::string& path) {
  Record("MapUrl", url + " -> " + path);
  routes_[url] = Route{true, path};
}

void ApplicationStandIn::ServeText(const std::string& url, std::string text) {
  Record("ServeText", fmt::format("{} ({} bytes)", url, text.size()));
  routes_[url] = Route{false, std::move(text)};
}

// The record is due one tick ahead: asked for at tick 4 it is due at 5, which the next Tick
// reaches. The queue holds its own reference, so the caller may drop the returned pointer.
std::shared_ptr<const TextDownload> ApplicationStandIn::DownloadText(const std::string& url, DownloadDone done) {
  Record("DownloadText", url);
  auto download = std::make_shared<TextDownload>();
  download->url = url;
  pending_.push_back({download, std::move(done), ticks_ + 1});
  return download;
}

// Fills in either the text or the error; success stays false on the early returns that set an
// error. The caller sets done afterwards.
void ApplicationStandIn::Answer(TextDownload& download) const {
  // Decided when the answer is due, as the network is at that moment.
  if (!reachable_) {
    download.error = "no internet connection";
    return;
  }
  auto route = routes_.find(download.url);
  if (route == routes_.end()) {
    download.error = "cannot reach " + download.url;
    return;
  }
  if (!route->second.isFile) {
    download.success = true;
    download.text = route->second.value;
    return;
  }
  // Binary mode keeps the file's bytes as they are, with no line-ending conversion on any
  // platform.
  std::ifstream in(route->second.value, std::ios::binary);
  if (!in) {
    download.error = fmt::format("{} is mapped to {}, which cannot be read ({})", download.url, route->second.value,
                                 std::strerror(errno));
    log_.Error("Application: " + download.error);
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  download.success = true;
  download.text = text.str();
}

void ApplicationStandIn::Tick() {
  ++ticks_;
  // Due downloads leave pending_ before any callback runs, because a callback that calls
  // DownloadText appends to pending_ and would invalidate an iterator into it.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->dueTick <= ticks_) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks may start new downloads; those wait for the next Tick.
  for (auto& p : due) {
    Answer(*p.download);
    // Set after the answer is complete and before the callback, so both a waiter polling done and
    // the callback see a finished record.
    p.download->done = true;
    Record("DownloadDone", p.download->success
                               ? fmt::format("{} ok ({} bytes)", p.download->url, p.download->text.size())
                               : fmt::format("{} failed: {}", p.download->url, p.download->error));
    if (p.done) p.done(*p.download);
  }
}

}  // namespace hedgerow
