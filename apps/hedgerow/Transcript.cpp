#include "Transcript.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace hedgerow::runner {

void Transcript::Line(double gameTime, const std::string& kind, const std::string& text) {
  ++count_;
  if (json_) {
    nlohmann::json j = {{"t", gameTime}, {"kind", kind}, {"text", text}};
    std::fprintf(out_, "%s\n", j.dump().c_str());
  } else {
    std::fprintf(out_, "%s\n", fmt::format("[{:8.2f}] {:<8} {}", gameTime, kind, text).c_str());
  }
  std::fflush(out_);
}

void Transcript::Raw(const std::string& text) {
  if (json_) {
    nlohmann::json j = {{"kind", "output"}, {"text", text}};
    std::fprintf(out_, "%s\n", j.dump().c_str());
  } else {
    std::fprintf(out_, "%s\n", text.c_str());
  }
  std::fflush(out_);
}

}  // namespace hedgerow::runner
