#pragma once
#include <string>

namespace hedgerow::runner {

// The replay page's HTML, script and styles in one text; the trace's data replaces the marker
// "/*TRACE_DATA*/null" in it.
const std::string& ViewPageHtml();

}  // namespace hedgerow::runner
