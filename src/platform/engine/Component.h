#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/BlockPool.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace hedgerow {

class Engine;
class GameObject;
class Collider;
struct Contact;
struct RoutineEntry;

// A behaviour attached to an object. Lives as long as its object (one scene).
//
// Lifecycle (all on the main thread):
//  - Created: once, when its object is first active in the hierarchy (at once for an active object).
//  - Activated / Deactivated: when it becomes active-and-enabled and stops being so.
//  - FirstFrame: once, at the start of the first frame after it was first activated; only after
//    that does it receive Frame, AfterFrame and PhysicsStep. A component activated during a frame
//    therefore starts in the next one.
//  - Destroyed: when it or its object is destroyed (end of frame), or its scene is unloaded.
// When a subtree becomes active, every Created of the subtree runs before any Activated (objects in
// depth-first order, components in the order they were added). Deactivation runs in the same order.
// The runtime only calls hooks that a class overrides; overrides must be public.
class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;
  // Components are carved from the block pool (see BlockPool.h).
  static void* operator new(std::size_t size) { return BlockPool::AllocateObject(size); }
  static void operator delete(void* block, std::size_t size) noexcept { BlockPool::FreeObject(block, size); }
  // An over-aligned subclass goes to the heap, which keeps its alignment.
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* block, std::size_t, std::align_val_t a) noexcept {
    ::operator delete(block, a);  // unsized: clang 14 declares no sized deallocation by default
  }

  virtual void Created() {}
  virtual void Activated() {}
  virtual void Deactivated() {}
  virtual void FirstFrame() {}
  virtual void Frame() {}
  virtual void AfterFrame() {}
  virtual void PhysicsStep() {}
  virtual void TriggerEnter(Collider&) {}
  virtual void TriggerStay(Collider&) {}
  virtual void TriggerExit(Collider&) {}
  virtual void ContactEnter(const Contact&) {}
  virtual void ContactExit(const Contact&) {}
  virtual void ApplicationPause(bool) {}
  virtual void ApplicationQuit() {}
  virtual void Destroyed() {}

  GameObject& Object() const { return *object_; }
  Engine& GetEngine() const;
  const Time& GetTime() const;
  const TypeInfo& Type() const { return *type_; }
  uint32_t Hooks() const { return hooks_; }

  bool Enabled() const { return enabled_; }
  bool Destroying() const { return destroying_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Starts a routine; it runs at once up to its first wait. It ends with its object's deactivation.
  RoutineHandle StartRoutine(Routine routine);
  // Starts an operation of this class that returns a routine, by name.
  RoutineHandle StartRoutine(const std::string& operation);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Calls an operation of this class by name; an unknown name or argument kind is logged and skipped.
  bool CallOperation(const std::string& name, const Arg& arg = {});
  // Delayed and repeating calls by operation name, in game time.
  void Invoke(const std::string& operation, double delay);
  void InvokeRepeating(const std::string& operation, double delay, double rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& operation);
  bool IsInvoking(const std::string& operation) const;

  template <class T>
  T* GetComponent() const;

 protected:
  // For a component whose Frame, AfterFrame or PhysicsStep hook (`hook`, one Hook bit) has nothing
  // to do until the component itself changes: while resting, the engine's pass skips it without
  // reading it. The component wakes it again before that hook would do anything; a rest outlasts
  // deactivation.
  void RestHook(uint32_t hook, bool resting);

 private:
  friend class GameObject;
  friend class Engine;
  friend class HookList;
  friend class SceneBuilder;
  friend class StateHashCache;  // compares enabled_ in place

  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint32_t hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool activated_ = false;  // Activated ran and Deactivated has not
  bool started_ = false;    // FirstFrame ran
  bool startQueued_ = false;
  bool destroying_ = false;
  uint8_t resting_ = 0;              // the per-frame Hook bits resting (they fit in a byte)
  int32_t slots_[3] = {-1, -1, -1};  // places in the engine's per-hook lists
  // Its running routines in the order they started, so stopping them needs no search of all routines.
  RoutineEntry* firstRoutine_ = nullptr;
  RoutineEntry* lastRoutine_ = nullptr;
};

}  // namespace hedgerow

#include "platform/engine/FieldTraits.h"
#include "platform/engine/GameObject.h"
