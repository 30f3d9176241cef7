#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookList.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

namespace hedgerow {

class SettingsStore;
class Services;
class StandInServices;
class Engine;

// A routine the engine runs, for one component (see Engine::StartRoutine).
struct RoutineEntry {
  // What the frame's pass over the routines reads comes first; the kind of wait is copied from the
  // routine's frame so that a routine that is not due is decided without touching it.
  bool running = false;
  bool stopped = false;
  WaitKind kind = WaitKind::None;
  uint64_t frame = 0;
  double deadline = 0.0;
  Routine::Handle handle;
  std::shared_ptr<RoutineStatus> child;  // the nested routine this one waits for
  uint64_t id;
  Component* owner;
  std::shared_ptr<RoutineStatus> status;
  RoutineEntry* parent = nullptr;
  // The owner's other running routines, in the order they started.
  RoutineEntry* prevOfOwner = nullptr;
  RoutineEntry* nextOfOwner = nullptr;
  size_t place = 0;  // in the engine's list of routines
};

// A service of the runtime that lives as long as the engine (physics world, input, audio journal ...).
// Created on first use by Engine::System<T>(), which passes the engine to its constructor.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PhysicsStep(double /*dt*/) {}  // after the components' physics steps
  virtual void BeforeFrame() {}               // after the first-frame hooks
  virtual void EndFrame() {}                  // last thing in a frame
  virtual void SceneUnloaded() {}
};

// A scene loading in the background. Progress stops at 0.9 while activation is held.
class AsyncLoad {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  const std::string& SceneName() const { return scene_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  std::string scene_;
  float progress_ = 0.0f;
  bool done_ = false;
  uint64_t requestedFrame_ = 0;
};

struct EngineOptions {
  // The game's folder (scenes, templates, translations, the remote-config server file); whoever
  // starts the engine chooses it. Empty: no folder, only content added in memory.
  std::string contentDir;
  std::string storePath;  // empty: an in-memory store
  uint64_t seed = 1;
  float asyncProgressPerFrame = 0.3f;  // how fast a background load reaches 0.9
};

// Owns the clock, the scenes, the store, the services, the random source and the log.
//
// Step(realSeconds) runs one frame, in this order:
//  1. a background scene whose activation became due is activated;
//  2. FirstFrame of components activated since the last frame;
//  3. the physics steps that fell due (0.02 s of game time each): components' PhysicsStep, then
//     the systems' (trigger and contact events are delivered there);
//  4. Frame of every live component;
//  5. routines and delayed calls that became due, in the order they were started;
//  6. AfterFrame of every live component;
//  7. deferred destruction; then a scene load asked for this frame takes effect;
//  8. the services' and systems' end of frame; the store commits the frame's changes.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Clock
  void Step(double realSeconds);
  void StepFrames(int frames, double realSecondsPerFrame);
  const Time& GetTime() const { return time_; }
  void SetTimeScale(double scale);
  double TimeScale() const { return time_.timeScale; }

  // Parts
  Log& GetLog() { return log_; }
  Random& GetRandom() { return random_; }
  Registry& Types() { return registry_; }
  Content& GetContent() { return content_; }
  SettingsStore& Store() { return *store_; }
  // The outside services, as the game calls them.
  Services& GetServices();
  // The same services' stand-ins with their controls: for tests and the runner, never the game
  // (their headers do not build in a game library).
  StandInServices& StandIns() { return *services_; }
  template <class T>
  T& System();
  template <class T>
  T* FindSystem() const;

  // Scenes
  const std::string& ActiveSceneName() const { return sceneName_; }
  int ActiveSceneIndex() const { return sceneIndex_; }
  // Takes effect at the end of the current frame. An unknown or broken scene is logged and
  // changes nothing; returns false then.
  bool LoadScene(const std::string& name);
  bool LoadScene(int index);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);
  size_t RootCount() const { return roots_.size(); }
  GameObject* Root(size_t i) const { return roots_.at(i).get(); }

  // Objects
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr, bool active = true);
  // Spawns a template (cached after its first read). Throws nothing: a broken template is logged
  // and yields nullptr.
  GameObject* Instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  GameObject* Instantiate(const std::string& templateName, const Vec3& position = Vec3(0),
                          const Quat& rotation = Quat(1, 0, 0, 0), GameObject* parent = nullptr);
  // Deferred to the end of the frame, or `delay` seconds of game time later.
  void Destroy(GameObject* object, double delay = 0.0);
  void Destroy(Component* component, double delay = 0.0);

  // Finding. By name (or a path "A/B/C" from a root): active objects only.
  GameObject* Find(const std::string& nameOrPath) const;
  // By path from the scene root, inactive objects too.
  GameObject* FindByPath(const std::string& path) const;
  GameObject* FindWithTag(const std::string& tag) const;  // first active object with the tag
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  // Every object of that name, inactive ones too, from the name index (in no set order).
  std::vector<GameObject*> FindAllNamed(const std::string& name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  void VisitObjects(const std::function<void(GameObject&)>& f, bool includeInactive = true) const;
  // Changes whenever an object is created, destroyed, moved to another parent or place among its
  // siblings, a component is added or destroyed, or a scene comes in: what caches of "the nearest
  // component above" and of the hierarchy's order compare against.
  uint64_t StructureVersion() const { return structureVersion_; }
  // Changes whenever objects are activated or deactivated, renamed, retagged or moved to another
  // parent, or a scene loads: what a watcher of the active objects compares against to skip a rescan.
  uint64_t ActivationVersion() const { return activationVersion_ + structureVersion_; }
  // Moves whenever some object's world transform may have changed: a cache of several objects'
  // world positions that saw this value (and StructureVersion) need not look at them again.
  uint64_t TransformClock() const { return transformClock_; }
  // The objects that had one of their own values (local transform, layer, name, tag, active flag)
  // set since the same watcher last asked, each once, in no set order, added to `out`: lets a
  // watcher of those values look at these rather than at every object. False when that cannot be
  // told (the first time it asks, or another watcher asked in between): any object may have
  // changed. Values a move of the hierarchy changes (activity under a parent, order) are not
  // edits: StructureVersion and ActivationVersion tell those.
  bool TakeEditedObjects(const void* watcher, std::vector<GameObject*>& out);

  // State of an object and everything under it, in the scene file's format.
  Json Dump(const GameObject& object) const;

  // Application
  void ApplicationPause(bool paused);
  void ApplicationQuit();

  // Routines and delayed calls (used through Component).
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutines(Component& owner);
  void Invoke(Component& owner, const std::string& operation, double delay, double rate);
  void CancelInvoke(Component& owner, const std::string* operation);
  bool IsInvoking(const Component& owner, const std::string& operation) const;
  size_t RoutineCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneBuilder;

  struct InvokeEntry {
    uint64_t id;
    Ref<Component> owner;
    std::string operation;
    double due;
    double rate;  // <= 0: once
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };
  struct PendingScene {
    std::string name;
    int index = -1;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::shared_ptr<AsyncLoad> async;
    std::shared_ptr<LoadContext::OnceValues> read;  // what its build read once (the clip list)
  };

  // Lifecycle plumbing for GameObject and Component.
  void OnComponentAttached(Component& c);
  void ActivateSubtree(GameObject& root);
  void ActivateObjects(const std::vector<GameObject*>& roots);
  void DeactivateSubtree(GameObject& root);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void AddToHookLists(Component& c);
  void RemoveFromHookLists(Component& c);
  void SetHookResting(Component& c, uint32_t hooks, bool resting);
  std::unique_ptr<GameObject> DetachFromOwner(GameObject& object);
  void IndexTag(GameObject& o, const std::string& oldTag, bool wasIndexed);
  void IndexName(GameObject& o, const std::string& oldName, bool wasIndexed);
  void IndexSubtree(GameObject& root, bool add);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void UnloadScene();
  void ActivateScene(PendingScene& pending);
  std::unique_ptr<PendingScene> PrepareScene(const std::string& name);

  void RunFirstFrames();
  void RunPhysicsSteps();
  void RunRoutines();
  void Resume(RoutineEntry& entry);
  void ScheduleWait(RoutineEntry& entry);
  void RunInvokes();
  void RunDestruction();

  EngineOptions options_;
  Log log_;
  std::atomic<double> logClock_{0.0};     // game time, read by the log from any thread
  std::atomic<double> logRealTime_{0.0};  // real time, read by the services from any thread
  Time time_;
  double fixedAccumulator_ = 0.0;
  Random random_;
  Registry registry_;
  Content content_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<StandInServices> services_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;

  std::string sceneName_;
  int sceneIndex_ = -1;
  uint64_t objectsCreated_ = 0;  // numbers the objects in the order they are made
  std::vector<std::unique_ptr<GameObject>> roots_;
  // Objects of one name or tag in the order they joined. Removal leaves a hole (each object knows
  // its slot), closed up once holes are half the list, so neither removal nor order costs a search.
  struct IndexList {
    std::vector<GameObject*> items;
    size_t holes = 0;
  };
  using ObjectIndex = std::unordered_map<std::string, IndexList>;
  static void IndexAdd(ObjectIndex& index, const std::string& key, GameObject& o, size_t GameObject::*slot);
  static void IndexRemove(ObjectIndex& index, const std::string& key, GameObject& o, size_t GameObject::*slot);
  ObjectIndex tags_;
  ObjectIndex names_;  // objects in the scene by name

  std::vector<Ref<Component>> startQueue_;
  HookList frameList_, afterFrameList_, physicsList_;

  std::unique_ptr<RoutineEntry> NewRoutineEntry(Component& owner);
  // Marks a routine ended and takes it off its owner's list.
  void EndRoutine(RoutineEntry& e);
  RoutineEntry& AddRoutine(std::unique_ptr<RoutineEntry> entry);
  // In the order they started; an ended one leaves a hole, closed up once holes are half the list.
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  // By place: when a wait for game seconds ends, so the pass decides it without a look at the
  // entry; minus infinity for every other wait.
  std::vector<double> routineWakes_;
  std::vector<size_t> endedRoutines_;  // places of routines ended since the last pass
  size_t routineHoles_ = 0;
  std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
  uint64_t nextRoutineId_ = 1;
  bool runningRoutines_ = false;
  std::vector<InvokeEntry> invokes_;
  uint64_t nextInvokeId_ = 1;

  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::unique_ptr<PendingScene> pendingScene_;  // synchronous load asked for this frame
  std::unique_ptr<PendingScene> asyncScene_;
  // What the running scene's build read once, reused by every spawn into it: a spawn reads no
  // file, and the next scene's build reads them afresh.
  std::shared_ptr<LoadContext::OnceValues> spawnRead_;
  // The latest of what scene builds read once, by key: a build finding its file unchanged takes
  // the value again instead of working it out anew (the clip list, parsed once while it is unchanged).
  LoadContext::OnceValues readBefore_;
  bool inFrame_ = false;
  bool tearingDown_ = false;
  uint64_t transformClock_ = 0;  // hands out the objects' transform versions
  // Objects edited since the watcher last took them (destroyed ones left as null); kept only once
  // someone watches.
  std::vector<GameObject*> edited_;
  const void* editWatcher_ = nullptr;
  uint64_t structureVersion_ = 1;
  uint64_t activationVersion_ = 0;
};

template <class T>
T& Engine::System() {
  for (auto& [type, sys] : systems_)
    if (type == std::type_index(typeid(T))) return static_cast<T&>(*sys);
  auto sys = std::make_unique<T>(*this);
  T& ref = *sys;
  systems_.emplace_back(std::type_index(typeid(T)), std::move(sys));
  return ref;
}

template <class T>
T* Engine::FindSystem() const {
  for (auto& [type, sys] : systems_)
    if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
  return nullptr;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  for (auto& root : roots_) {
    if ((found = root->GetComponentInChildren<T>(includeInactive))) break;
  }
  return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& root : roots_)
    for (auto* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace hedgerow
