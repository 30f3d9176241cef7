#pragma once
#include <stdexcept>
#include <string>

namespace hedgerow {

// A content file that cannot be used: the message names the file and the place in it.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace hedgerow
