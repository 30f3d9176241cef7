/*
 * Gives each engine test its own Engine and gathers what its probes report. SetUp points the
 * static Probe::calls at the fixture's list and registers the type; tests then drive the engine,
 * and Take hands back what came in since the last call. A fixture that overrides SetUp has to call
 * this one.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace hedgerow::test {

// Records every hook it receives as "<object>.<hook>" in a shared list.
class Probe : public Component {
 public:
  // Defined in LifecycleTest.cpp, which has to be linked with tests using this header.
  static std::vector<std::string>* calls;
  int frames = 0;

  void Note(const char* hook) const {
    if (calls) calls->push_back(Object().Name() + "." + hook);
  }
  void Created() override { Note("Created"); }
  void Activated() override { Note("Activated"); }
  void Deactivated() override { Note("Deactivated"); }
  void FirstFrame() override { Note("FirstFrame"); }
  void Frame() override {
    ++frames;
    Note("Frame");
  }
  void AfterFrame() override { Note("AfterFrame"); }
  void PhysicsStep() override { Note("PhysicsStep"); }
  void Destroyed() override { Note("Destroyed"); }
  void Ping() { Note("Ping"); }
  void Count(int n) { calls->push_back(Object().Name() + ".Count" + std::to_string(n)); }

  static void Reflect(TypeBuilder<Probe>& b) {
    b.Op("Ping", &Probe::Ping).Op("Count", &Probe::Count).Field("frames", &Probe::frames);
  }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::calls = &calls;
    engine.Types().Register<Probe>("Probe");
  }
  // Runs before the engine member is destroyed, so hooks sent during that destruction are not
  // recorded.
  void TearDown() override { Probe::calls = nullptr; }
  std::vector<std::string> Take() {
    auto out = calls;
    calls.clear();
    return out;
  }

  EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  std::vector<std::string> calls;
  Engine engine{Options()};
};

}  // namespace hedgerow::test
