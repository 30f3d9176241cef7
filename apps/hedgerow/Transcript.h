#pragma once
#include <cstdio>
#include <string>

namespace hedgerow::runner {

// What the player would see, one line per thing that happens, stamped with game time.
// As text for people, or as JSON lines for tools.
class Transcript {
 public:
  Transcript(std::FILE* out, bool json) : out_(out), json_(json) {}
  void Line(double gameTime, const std::string& kind, const std::string& text);
  // Text that is not an event of the play (help, show, dump): printed as it is.
  void Raw(const std::string& text);
  size_t Count() const { return count_; }

 private:
  std::FILE* out_;
  bool json_;
  size_t count_ = 0;
};

}  // namespace hedgerow::runner
