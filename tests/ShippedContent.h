#pragma once
#include "platform/engine/Engine.h"

namespace hedgerow::test {

// Engine options on the shipped game's folder: the engine has no content folder of its own, and
// the test build, like the runner, takes the source tree's as its default.
inline EngineOptions ShippedContent() {
  EngineOptions o;
  o.contentDir = HEDGEROW_CONTENT_DIR;
  return o;
}

}  // namespace hedgerow::test
