#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"

namespace hedgerow {

// A text download in flight, shared between the service and whoever waits on it
// (a routine can wait until done is set).
struct TextDownload {
  std::string url;
  bool done = false;
  bool success = false;
  std::string text;   // the answer's body, when success
  std::string error;  // why it failed, otherwise
};

// The application's platform services: URLs, quitting, its names, the network.
// Nothing is ever opened or executed: URLs are recorded, and downloads are answered only from
// local files or texts that a test or the runner mapped to the URL, and only while the internet
// is reachable (off by default). Like a real request, a download is answered on the first Tick
// after the call, never inside it. Main thread only.
class ApplicationService {
 public:
  using DownloadDone = std::function<void(const TextDownload&)>;

  ApplicationService(Log& log, const ServiceClock& clock, ServiceJournal& journal);

  void OpenUrl(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  const std::string& Identifier() const { return identifier_; }
  const std::string& ProductName() const { return productName_; }
  const std::string& PlatformName() const { return platformName_; }
  void SetIdentifier(std::string id) { identifier_ = std::move(id); }
  void SetProductName(std::string name) { productName_ = std::move(name); }
  void SetPlatformName(std::string name) { platformName_ = std::move(name); }

  bool InternetReachable() const;
  void SetInternetReachable(bool reachable);

  // Starts a download; the answer arrives on the next Tick, in the returned record and
  // through the callback (either may be ignored).
  std::shared_ptr<const TextDownload> DownloadText(const std::string& url, DownloadDone done = {});
  // Serves the file's contents at the URL (read when the answer is due) ...
  void MapUrl(const std::string& url, const std::string& path);
  // ... or a fixed text.
  void ServeText(const std::string& url, std::string text);

  void Tick();

 private:
  struct Pending {
    std::shared_ptr<TextDownload> download;
    DownloadDone done;
    std::uint64_t dueTick;
  };
  struct Route {
    bool isFile = false;
    std::string value;  // the file's path, or the text
  };

  void Record(const std::string& call, const std::string& detail) const;
  void Answer(TextDownload& download) const;

  Log& log_;
  const ServiceClock& clock_;
  ServiceJournal& journal_;
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
  std::string identifier_ = "com.hedgerow.game";
  std::string productName_ = "Hedgerow";
  std::string platformName_ = "Linux";
  bool reachable_ = false;
  std::map<std::string, Route> routes_;
  std::vector<Pending> pending_;
  std::uint64_t ticks_ = 0;
};

}  // namespace hedgerow
