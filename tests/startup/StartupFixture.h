#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreRuntime.h"
#include "core/CoreStatics.h"
#include "core/RegisterCore.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"
#include "startup/RegisterStartup.h"
#include "startup/StartupStatics.h"

namespace hedgerow::startuptest {

inline EngineOptions StartupOptions() {
  EngineOptions o;
  o.contentDir = ::testing::TempDir() + "/no-content";
  return o;
}

// A target for scene bindings: counts the calls it receives, by name.
class Tally : public Component {
 public:
  std::vector<std::string> hits;
  void Hit(std::string name) { hits.push_back(std::move(name)); }
  static void Reflect(TypeBuilder<Tally>& b) { b.Op("Hit", &Tally::Hit); }
};

// A fresh engine with core and start-up registered, the class-wide values of both at their
// start values, and a "MainMenu" scene to arrive in.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    ResetCoreStatics();
    ResetStartupStatics();
    RegisterCoreComponents(engine.Types());
    RegisterStartupComponents(engine.Types());
    engine.Types().Register<Tally>("Tally");
    CoreRuntime::Attach(engine);
    engine.GetContent().AddScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
  }
  ~StartupTest() override {
    ResetStartupStatics();
    ResetCoreStatics();
  }

  // Loads a scene of the given objects and runs its first frame.
  void Start(const std::string& objectsJson) {
    engine.GetContent().AddScene("Test", R"({"objects": [)" + objectsJson + "]}");
    ASSERT_TRUE(engine.LoadScene("Test"));
    engine.Step(0);  // built at the end of this frame
    engine.Step(0);  // first frames
  }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = engine.FindByPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  bool Active(const std::string& path) {
    GameObject* o = engine.FindByPath(path);
    return o && o->ActiveInHierarchy();
  }
  void SetActive(const std::string& path, bool active) {
    GameObject* o = engine.FindByPath(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(active);
  }
  // Steps in frames of `frame` seconds (real time) until `seconds` have passed.
  void Run(double seconds, double frame = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += frame) engine.Step(frame);
  }
  std::string Scene() const { return engine.ActiveSceneName(); }

  ServiceJournal& Journal() { return engine.StandIns().Journal(); }
  AdStandIn& Ads() { return engine.StandIns().Ads(); }
  ApplicationStandIn& Application() { return engine.StandIns().Application(); }
  SettingsStore& Store() { return engine.Store(); }
  Log& GetLog() { return engine.GetLog(); }
  Input& GetInput() { return engine.System<Input>(); }

  Engine engine{StartupOptions()};
};

}  // namespace hedgerow::startuptest
