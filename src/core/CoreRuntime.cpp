#include "core/CoreRuntime.h"

#include "core/RemoteValues.h"
#include "platform/engine/Engine.h"

namespace hedgerow {

namespace {

Engine* attached = nullptr;

// Lives as long as its engine; its end is the engine's end.
class CoreRuntimeLink : public EngineSystem {
 public:
  explicit CoreRuntimeLink(Engine& engine) : engine_(engine) {}
  ~CoreRuntimeLink() override {
    if (attached != &engine_) return;
    attached = nullptr;
    RemoteValues::Discard();
  }

 private:
  Engine& engine_;
};

}  // namespace

void CoreRuntime::Attach(Engine& engine) {
  if (attached == &engine) return;
  engine.System<CoreRuntimeLink>();
  RemoteValues::Discard();
  attached = &engine;
}

Engine* CoreRuntime::Current() { return attached; }

}  // namespace hedgerow
