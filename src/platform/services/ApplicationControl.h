#pragma once
#include <string>
#include <vector>

#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// What a test or the runner sets and reads on the application stand-in: its names, whether the
// internet is reachable, what an address answers, and what the game opened or asked for.
class ApplicationControl {
 public:
  virtual ~ApplicationControl() = default;

  virtual const std::vector<std::string>& OpenedUrls() const = 0;
  virtual bool QuitRequested() const = 0;

  virtual void SetIdentifier(std::string id) = 0;
  virtual void SetProductName(std::string name) = 0;
  virtual void SetPlatformName(std::string name) = 0;
  virtual void SetInternetReachable(bool reachable) = 0;

  // Serves the file's contents at the URL (read when the answer is due) ...
  virtual void MapUrl(const std::string& url, const std::string& path) = 0;
  // ... or a fixed text.
  virtual void ServeText(const std::string& url, std::string text) = 0;
};

}  // namespace hedgerow
