#include "platform/services/StandInServices.h"

namespace hedgerow {

StandInServices::StandInServices(Log& log, std::function<double()> realTime)
    : clock_(std::move(realTime)),
      ads_(log, clock_, journal_),
      analytics_(log, clock_, journal_),
      remoteConfig_(log, clock_, journal_),
      localization_(log, clock_, journal_),
      application_(log, clock_, journal_) {}

void StandInServices::Tick() {
  clock_.Sample();
  ads_.Tick();
  application_.Tick();
}

}  // namespace hedgerow
