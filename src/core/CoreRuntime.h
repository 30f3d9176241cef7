#pragma once

namespace hedgerow {

class Engine;

// The engine that core's class-wide parts (AdsUtility, CustomAnalytics, RemoteValues) talk to.
// Process-wide. Whoever first needs it attaches it: core's components when they are created, the
// runner at boot, tests. It detaches itself when that engine is destroyed, so a static call made
// later does nothing instead of reaching a dead engine. Attaching another engine, or the end of
// the attached one, also discards RemoteValues, whose state belongs to the engine it served.
// Main thread only.
class CoreRuntime {
 public:
  static void Attach(Engine& engine);
  // The attached engine, or nullptr.
  static Engine* Current();
};

}  // namespace hedgerow
