/*
 * Hands one clock and one journal to five services, and on each tick samples the clock before
 * ticking ads and then application.
 */
#include "platform/services/Services.h"

namespace hedgerow {

Services::Services(Log& log, std::function<double()> realTime)
    : clock_(std::move(realTime)),
      ads_(log, clock_, journal_),
      analytics_(log, clock_, journal_),
      remoteConfig_(log, clock_, journal_),
      localization_(log, clock_, journal_),
      application_(log, clock_, journal_) {}

void Services::Tick() {
  clock_.Sample();
  ads_.Tick();
  application_.Tick();
}

}  // namespace hedgerow
