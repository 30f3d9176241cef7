/*
 * Shared ground for the physics tests: an engine with the physics components registered, short
 * builders for objects with colliders or bodies, and a log of physics events. EventLog components
 * write into one vector through a static pointer that SetUp aims at the fixture and TearDown
 * clears. A test typically builds its scene, advances it with Steps and then reads what happened
 * through Take.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace hedgerow::test {

// Records the physics events it hears as "<object>.<Hook>(<other collider's object>)".
class EventLog : public Component {
 public:
  // One pointer serves all instances, including those created from scene files. While it is null,
  // notes are dropped.
  static inline std::vector<std::string>* events = nullptr;
  // Overwritten by both enter and exit, so it holds whichever came last.
  Contact lastContact;

  void Note(const char* hook, const Collider& other) const {
    if (events) events->push_back(Object().Name() + "." + hook + "(" + other.Object().Name() + ")");
  }
  void TriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
  void TriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void TriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void ContactEnter(const Contact& c) override {
    lastContact = c;
    Note("ContactEnter", *c.collider);
  }
  void ContactExit(const Contact& c) override {
    lastContact = c;
    Note("ContactExit", *c.collider);
  }
};

using Strings = std::vector<std::string>;

class Physics : public ::testing::Test {
 protected:
  // Seconds that Steps passes to the engine per frame; 50 of them make one second.
  static constexpr double kStep = 0.02;

  void SetUp() override {
    // Scene files refer to components by type name, so the names have to be registered before a
    // scene is loaded.
    RegisterPhysicsComponents(engine.Types());
    engine.Types().Register<EventLog>("EventLog");
    EventLog::events = &events;
  }
  // Runs before the members are destroyed, so hooks called while the engine shuts down find a null
  // pointer and record nothing.
  void TearDown() override { EventLog::events = nullptr; }

  // Static because it is called from the initializer of engine, while the fixture is still being
  // constructed.
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  PhysicsWorld& World() { return engine.System<PhysicsWorld>(); }

  GameObject* Make(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    // Set after parenting and in world space, so the position means the same with or without a
    // parent.
    o->SetPosition(position);
    return o;
  }
  SphereCollider* Sphere(const std::string& name, const Vec3& position, float radius, GameObject* parent = nullptr) {
    auto* c = Make(name, position, parent)->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    return c;
  }
  // The size is the full extent, not the half: size 1 at x = 5 reaches from 4.5 to 5.5.
  BoxCollider* Box(const std::string& name, const Vec3& position, const Vec3& size, const Vec3& euler = Vec3(0)) {
    GameObject* o = Make(name, position);
    o->SetEulerAngles(euler);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    return c;
  }
  // A free body without gravity unless asked.
  Rigidbody* Body(GameObject* o, bool gravity = false) {
    auto* b = o->AddComponent<Rigidbody>();
    b->useGravity = gravity;
    return b;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  Strings Take() {
    Strings out;
    // Swapping with an empty list clears the log in place, so EventLog keeps pointing at the same
    // vector and the next call returns just the events since this one.
    out.swap(events);
    return out;
  }

  Strings events;
  Engine engine{Options()};
};

}  // namespace hedgerow::test
