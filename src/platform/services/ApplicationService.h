#pragma once
#include <functional>
#include <memory>
#include <string>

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

// The application's platform services: URLs, quitting, its names, the network. Like a real
// request, a download is answered on a later frame, never inside the call. Main thread only.
class ApplicationService {
 public:
  using DownloadDone = std::function<void(const TextDownload&)>;

  virtual ~ApplicationService() = default;

  virtual void OpenUrl(const std::string& url) = 0;
  virtual void Quit() = 0;

  virtual const std::string& Identifier() const = 0;
  virtual const std::string& ProductName() const = 0;
  virtual const std::string& PlatformName() const = 0;

  virtual bool InternetReachable() const = 0;
  // Starts a download; the answer arrives in the returned record and through the callback
  // (either may be ignored).
  virtual std::shared_ptr<const TextDownload> DownloadText(const std::string& url, DownloadDone done = {}) = 0;
};

}  // namespace hedgerow
