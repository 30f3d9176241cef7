#pragma once
#include <string>

#include "platform/services/StandInsOnly.h"

namespace hedgerow {

// What a test or the runner sets on the remote-configuration stand-in: the server file it
// reads, a throttle, a slow or cancelled network.
class RemoteConfigControl {
 public:
  virtual ~RemoteConfigControl() = default;

  virtual void SetServerFile(const std::string& path) = 0;
  virtual std::string ServerFile() const = 0;
  // Fetches requested before this UTC time fail as throttled; 0 lifts the throttle.
  virtual void SetThrottled(double untilUtc) = 0;
  // While held, a started fetch stays pending (a slow network); releasing lets it finish.
  virtual void HoldServer(bool held) = 0;
  // Ends the running fetch as cancelled.
  virtual void Cancel() = 0;
  // Blocks until every started fetch has ended and its completion has run. Throws
  // std::logic_error from a completion or while the server is held (it would never return).
  virtual void WaitForFetch() = 0;
};

}  // namespace hedgerow
