#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace hedgerow::test {

// The engine's log as one text, a line each: what a failed scene load or step said.
inline std::string LogText(const Log& log) {
  std::string text;
  for (auto& line : log.Lines()) text += line.text + "\n";
  return text;
}

// The object at a scene path; a missing one fails the test where it is asked for.
inline GameObject* ObjectAt(const Engine& engine, const std::string& path) {
  GameObject* o = engine.FindByPath(path);
  EXPECT_NE(o, nullptr) << path;
  return o;
}

}  // namespace hedgerow::test
