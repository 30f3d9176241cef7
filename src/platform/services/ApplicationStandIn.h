#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/ApplicationControl.h"
#include "platform/services/ApplicationService.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServiceJournal.h"
#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// The application stand-in. Nothing is ever opened or executed: URLs are recorded, and downloads
// are answered only from local files or texts that a test or the runner mapped to the URL, and
// only while the internet is reachable (off by default), on the first Tick after the call.
class ApplicationStandIn final : public ApplicationService, public ApplicationControl {
 public:
  ApplicationStandIn(Log& log, const ServiceClock& clock, ServiceJournal& journal);

  // ApplicationService
  void OpenUrl(const std::string& url) override;
  void Quit() override;
  const std::string& Identifier() const override { return identifier_; }
  const std::string& ProductName() const override { return productName_; }
  const std::string& PlatformName() const override { return platformName_; }
  bool InternetReachable() const override;
  std::shared_ptr<const TextDownload> DownloadText(const std::string& url, DownloadDone done = {}) override;

  // ApplicationControl
  const std::vector<std::string>& OpenedUrls() const override { return openedUrls_; }
  bool QuitRequested() const override { return quitRequested_; }
  void SetIdentifier(std::string id) override { identifier_ = std::move(id); }
  void SetProductName(std::string name) override { productName_ = std::move(name); }
  void SetPlatformName(std::string name) override { platformName_ = std::move(name); }
  void SetInternetReachable(bool reachable) override;
  void MapUrl(const std::string& url, const std::string& path) override;
  void ServeText(const std::string& url, std::string text) override;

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
