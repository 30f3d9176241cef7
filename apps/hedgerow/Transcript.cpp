#include "Transcript.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace hedgerow::runner {

namespace {
// A script line need not be UTF-8; its bytes reach the JSON as replacement characters rather than
// stopping the script.
std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }
}  // namespace

void Transcript::Line(double gameTime, const std::string& kind, const std::string& text, const nlohmann::json& fields) {
  ++count_;
  if (tap_) tap_(gameTime, kind, text, fields);
  if (json_) {
    nlohmann::json j = {{"t", gameTime}, {"kind", kind}, {"text", text}};
    if (fields.is_object())
      for (auto& [key, value] : fields.items())
        if (!j.contains(key)) j[key] = value;
    Write(Dump(j));
  } else {
    Write(fmt::format("[{:8.2f}] {:<8} {}", gameTime, kind, text));
  }
}

void Transcript::Raw(const std::string& text) {
  if (json_)
    Write(Dump({{"kind", "output"}, {"text", text}}));
  else
    Write(text);
}

void Transcript::Write(const std::string& line) {
  // A full disk or a closed pipe must not go unnoticed: the first failure is kept for the exit.
  if (std::fprintf(out_, "%s\n", line.c_str()) < 0 || std::fflush(out_) != 0)
    if (error_.empty()) error_ = std::strerror(errno);
}

}  // namespace hedgerow::runner
