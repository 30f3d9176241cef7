/*
 * Turns fetch outcomes, fetch statuses and remote values into text for messages and journals.
 */
#include "platform/services/RemoteConfigService.h"

#include <fmt/format.h>

namespace hedgerow {

const char* FetchOutcomeName(FetchOutcome outcome) {
  switch (outcome) {
    case FetchOutcome::Completed:
      return "completed";
    case FetchOutcome::Failed:
      return "failed";
    case FetchOutcome::Cancelled:
      return "cancelled";
  }
  // Reached only by a value outside the enumerators; it reads as a failure.
  return "failed";
}

const char* FetchStatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::NoFetchYet:
      return "no fetch yet";
    case FetchStatus::Success:
      return "success";
    case FetchStatus::FailureThrottled:
      return "failure (throttled)";
    case FetchStatus::FailureOther:
      return "failure";
    case FetchStatus::Pending:
      return "pending";
  }
  return "failure";
}

std::string RemoteConfigService::ToText(const RemoteValue& value) {
  // The cases follow the order of the alternatives in RemoteValue, so reordering the variant means
  // changing them too.
  switch (value.index()) {
    case 0:
      return std::to_string(std::get<std::int64_t>(value));
    case 1:
      // Gives the shortest text that reads back as the same number: 0.1 stays "0.1", where
      // std::to_string would give "0.100000".
      return fmt::format("{}", std::get<double>(value));
    case 2:
      return std::get<bool>(value) ? "true" : "false";
    default:
      return std::get<std::string>(value);
  }
}

}  // namespace hedgerow
