#pragma once
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace hedgerow::runner {

// What the player would see, one line per thing that happens, stamped with game time.
// As text for people, or as JSON lines for tools.
class Transcript {
 public:
  Transcript(std::FILE* out, bool json) : out_(out), json_(json) {}
  // `fields` (a JSON object) say the same as `text` for machines: in JSON lines they are keys.
  void Line(double gameTime, const std::string& kind, const std::string& text, const nlohmann::json& fields = nullptr);
  // Text that is not an event of the play (help, show, dump): printed as it is.
  void Raw(const std::string& text);
  size_t Count() const { return count_; }
  // Why a line could not be written ("" while every line was).
  const std::string& WriteError() const { return error_; }
  // Sees every event line as it is written (a trace records them); null: none.
  using Tap = std::function<void(double, const std::string&, const std::string&, const nlohmann::json&)>;
  void SetTap(Tap tap) { tap_ = std::move(tap); }

 private:
  void Write(const std::string& line);

  std::FILE* out_;
  bool json_;
  size_t count_ = 0;
  std::string error_;
  Tap tap_;
};

}  // namespace hedgerow::runner
