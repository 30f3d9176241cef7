#pragma once
#include <string>

namespace hedgerow::runner {

// Writes a trace as one self-contained page (no network, no other files): a top-down map of each
// scene with the actors, shots and kills over time, a timeline, and beside the map the HUD and the
// transcript at that moment. "#t=SECONDS" opens it at that real time. Returns an error message, or
// "" when the page was written.
std::string WriteViewPage(const std::string& traceFile, const std::string& htmlFile);

}  // namespace hedgerow::runner
