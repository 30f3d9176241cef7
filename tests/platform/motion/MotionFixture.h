#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/motion/RegisterMotion.h"

namespace hedgerow::test {

// A fresh engine with the motion components registered and no shipped content.
class MotionTest : public ::testing::Test {
 protected:
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  void SetUp() override { RegisterMotionComponents(engine.Types()); }

  // An object with children at the given positions.
  GameObject* MakeParentOf(const std::string& name, std::initializer_list<Vec3> points) {
    GameObject* parent = engine.CreateObject(name);
    int i = 0;
    for (const Vec3& p : points) engine.CreateObject("W" + std::to_string(i++), parent)->SetPosition(p);
    return parent;
  }

  Engine engine{Options()};
};

}  // namespace hedgerow::test
