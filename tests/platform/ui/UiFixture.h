#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RegisterUi.h"

namespace hedgerow::uitest {

// Stands in for a game component that widgets are bound to; writes each call it receives as text.
class Recorder : public Component {
 public:
  std::vector<std::string> calls;

  void Note(std::string s) { calls.push_back("Note " + s); }
  void Flag(bool b) { calls.push_back(std::string("Flag ") + (b ? "true" : "false")); }
  void Level(float f) { calls.push_back("Level " + std::to_string(f)); }
  void Count(int i) { calls.push_back("Count " + std::to_string(i)); }
  void Poke() { calls.push_back("Poke"); }
  void Pressed(Button* b) { calls.push_back("Pressed " + (b ? b->Object().Name() : std::string("none"))); }

  static void Reflect(TypeBuilder<Recorder>& b) {
    b.Op("Note", &Recorder::Note)
        .Op("Flag", &Recorder::Flag)
        .Op("Level", &Recorder::Level)
        .Op("Count", &Recorder::Count)
        .Op("Poke", &Recorder::Poke)
        .Op("Pressed", &Recorder::Pressed);
  }
};

// An engine with the widgets registered and a "Hud" object carrying a Recorder.
class UiTest : public ::testing::Test {
 protected:
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }

  void SetUp() override {
    RegisterUiComponents(engine.Types());
    engine.Types().Register<Recorder>("Recorder");
  }

  // Loads a scene of the given objects next to the "Hud" recorder object.
  void Load(const std::string& objectsJson) {
    engine.GetContent().AddScene(
        "Ui", R"({"objects": [{"name": "Hud", "components": [{"type": "Recorder"}]}, )" + objectsJson + "]}");
    ASSERT_TRUE(engine.LoadScene("Ui"));
    engine.Step(0);
    recorder = engine.FindByPath("Hud")->GetComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
  }

  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = engine.FindByPath(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  std::vector<std::string> Take() {
    auto out = recorder->calls;
    recorder->calls.clear();
    return out;
  }

  // Warnings and errors of the log; a refused binding or argument shows up here.
  std::vector<std::string> Problems() {
    std::vector<std::string> out;
    for (auto& line : engine.GetLog().Lines())
      if (line.level != LogLevel::Info) out.push_back(line.text);
    return out;
  }

  Engine engine{Options()};
  Recorder* recorder = nullptr;
};

}  // namespace hedgerow::uitest
