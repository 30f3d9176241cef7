/*
 * Gives the input tests an engine without content and a way to record input as components see it.
 * Watch puts a component on a new object; in each frame its reader turns the engine's Input into a
 * string, and the test compares the whole list once its Steps are done. Warnings picks the warning
 * lines out of the engine's log.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/RegisterInput.h"

namespace hedgerow::inputtest {

// What one component saw of one button in each frame, e.g. "held down" or "-" for nothing.
class Watcher : public Component {
 public:
  std::function<std::string(const Input&)> read;
  std::vector<std::string> seen;
  void Frame() override { seen.push_back(read(GetEngine().System<Input>())); }
};

class InputTest : public ::testing::Test {
 protected:
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  void SetUp() override { RegisterInputComponents(engine.Types()); }

  static std::string Describe(bool held, bool down, bool up) {
    std::string s;
    if (held) s += "held ";
    if (down) s += "down ";
    if (up) s += "up ";
    return s.empty() ? "-" : s.substr(0, s.size() - 1);
  }

  Watcher* Watch(const std::string& name, std::function<std::string(const Input&)> read) {
    Watcher* w = engine.CreateObject(name)->AddComponent<Watcher>();
    // Must be set before the next Step, since calling an empty std::function throws.
    w->read = std::move(read);
    return w;
  }

  std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (auto& line : engine.GetLog().Lines())
      if (line.level == LogLevel::Warning) out.push_back(line.text);
    return out;
  }

  // Stays above input, whose initialiser needs a built engine.
  Engine engine{Options()};
  Input& input = engine.System<Input>();
};

}  // namespace hedgerow::inputtest
