/*
 * Runs the game loop and owns the tree of objects, the loaded scene, the routines and the delayed
 * calls. Step advances the clocks and then runs the phases of a frame in a fixed order, with
 * destruction and scene changes near its end. Hooks may create, destroy, switch or start things at
 * almost any point, so requests are queued, loops go by index or over a copy, and flags are read
 * again after a hook. Objects are indexed by tag and name as they enter the scene, before their
 * hooks run. Version counters rise when the structure or activation changes.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/RegisterPlatform.h"
#include "platform/engine/Json.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

namespace {
// Slack for sums of doubles: 0.1 added ten times stays just below 1.0, and without this a deadline
// of 1.0 would be met a frame late.
constexpr double kTimeEpsilon = 1e-9;
constexpr int kFrameSlot = 0, kAfterFrameSlot = 1, kPhysicsSlot = 2;
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      content_(options_.contentDir),
      frameList_(kFrameSlot, Hook::Frame),
      afterFrameList_(kAfterFrameSlot, Hook::AfterFrame),
      physicsList_(kPhysicsSlot, Hook::PhysicsStep) {
  // The log reads a copy of the clock that Step stores, not time_ itself.
  log_.SetClock([this] { return logClock_.load(); });
  store_ = options_.storePath.empty() ? SettingsStore::OpenInMemory(log_)
                                      : SettingsStore::OpenFile(options_.storePath, log_);
  services_ = std::make_unique<StandInServices>(log_, [this] { return logRealTime_.load(); });
  // The remote-configuration "server" belongs to the content folder the game was started on.
  if (content_.HasFolder()) {
    services_->RemoteConfig().SetServerFile(content_.Root() + "/server/remote_config.json");
    if (std::filesystem::is_directory(content_.Root() + "/lang"))
      services_->Localization().Load(content_.Root() + "/lang");
  }
  RegisterPlatformComponents(registry_);
}

Services& Engine::GetServices() { return *services_; }

// The scene goes first, while systems, services and store still exist for the Destroyed hooks to
// use. tearingDown_ keeps UnloadScene from telling the systems about it. Coroutine frames still
// held by an entry are destroyed by hand before the entries go.
Engine::~Engine() {
  tearingDown_ = true;
  editWatcher_ = nullptr;
  for (GameObject* o : edited_)
    if (o) o->editIndex_ = 0;
  edited_.clear();
  UnloadScene();
  for (auto& e : routines_)
    if (e && e->handle) e->handle.destroy();
  routines_.clear();
  systems_.clear();
  services_.reset();
  store_.reset();
}

// One watcher at a time is served. A watcher other than the last one gets false and an empty
// result, because the list does not reach back to its own last look; it becomes the known one and
// receives the edits made from here on. editIndex_ returns to 0 since the list that held the
// object's place is emptied.
bool Engine::TakeEditedObjects(const void* watcher, std::vector<GameObject*>& out) {
  const bool known = watcher == editWatcher_;
  editWatcher_ = watcher;
  for (GameObject* o : edited_) {
    if (!o) continue;
    o->editIndex_ = 0;
    if (known) out.push_back(o);
  }
  edited_.clear();
  return known;
}

// ---------------------------------------------------------------- clock and frame

void Engine::SetTimeScale(double scale) { time_.timeScale = std::max(0.0, scale); }

void Engine::StepFrames(int frames, double realSecondsPerFrame) {
  for (int i = 0; i < frames; ++i) Step(realSecondsPerFrame);
}

void Engine::Step(double realSeconds) {
  // A negative step counts as zero, so the clocks do not run backwards.
  realSeconds = std::max(0.0, realSeconds);
  inFrame_ = true;
  ++time_.frameCount;
  time_.unscaledDeltaTime = realSeconds;
  time_.realTime += realSeconds;
  time_.deltaTime = realSeconds * time_.timeScale;
  time_.gameTime += time_.deltaTime;
  // Moves a fifth of the way to the new delta: from 0.010 with a frame of 0.020 it becomes 0.012.
  time_.smoothDeltaTime += (time_.deltaTime - time_.smoothDeltaTime) * 0.2;
  logClock_.store(time_.gameTime);
  logRealTime_.store(time_.realTime);

  // An asynchronous scene is swapped in at the start of a frame, before any hook has run in it,
  // and not in the frame that asked for it. Progress waits at 0.9 until allowSceneActivation lets
  // it through.
  if (asyncScene_ && asyncScene_->async->progress_ >= 0.9f && asyncScene_->async->allowSceneActivation &&
      asyncScene_->async->requestedFrame_ < time_.frameCount) {
    // Taken out of the member first, because hooks run by the unloading or the activation may ask
    // for another load and fill it again.
    auto pending = std::move(asyncScene_);
    UnloadScene();
    ActivateScene(*pending);
    pending->async->progress_ = 1.0f;
    pending->async->done_ = true;
  }

  RunFirstFrames();
  services_->Tick();
  // Walked by index, as in the later passes, so a vector that grows during a call does not break
  // the loop.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->BeforeFrame();
  RunPhysicsSteps();
  frameList_.ForEach([](Component& c) { c.Frame(); });
  RunRoutines();
  RunInvokes();
  afterFrameList_.ForEach([](Component& c) { c.AfterFrame(); });
  RunDestruction();

  // The rest of the frame has run on the old scene by now. Components of the new one get Created
  // and Activated here and FirstFrame at the start of the next Step.
  if (pendingScene_) {
    auto pending = std::move(pendingScene_);
    UnloadScene();
    ActivateScene(*pending);
  }
  // With a step of 0.5, a start from 0 and a request in frame 10, frame 11 ends at 0.5 and frame
  // 12 at 0.9, so the swap can come at the start of frame 13.
  if (asyncScene_ && asyncScene_->async->requestedFrame_ < time_.frameCount)
    asyncScene_->async->progress_ = std::min(0.9f, asyncScene_->async->progress_ + options_.asyncProgressPerFrame);

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->EndFrame();
  store_->EndFrame();
  inFrame_ = false;
}

// The queue is swapped out before it is walked, so components activated by a FirstFrame go into a
// new one. The outer loop takes those in the same pass and ends when nothing more is queued.
void Engine::RunFirstFrames() {
  while (!startQueue_.empty()) {
    std::vector<Ref<Component>> queue;
    queue.swap(startQueue_);
    for (auto& ref : queue) {
      Component* c = ref.Get();
      if (!c) continue;
      // Cleared before the checks, so a component skipped here because it is inactive can be
      // queued again at its next activation.
      c->startQueued_ = false;
      if (!c->activated_ || c->started_ || c->destroying_) continue;
      // Set before the hook, so switching off and on inside FirstFrame does not queue the
      // component a second time.
      c->started_ = true;
      if (c->hooks_ & Hook::FirstFrame) c->FirstFrame();
      // FirstFrame may have switched the component off; ActivateComponent then adds it to the
      // lists when it comes back, since it counts as started.
      if (c->activated_) AddToHookLists(*c);
    }
  }
}

void Engine::RunPhysicsSteps() {
  fixedAccumulator_ += time_.deltaTime;
  double frameDelta = time_.deltaTime;
  while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.inPhysicsStep = true;
    // Hooks that read deltaTime during a step see the step's length; the frame's own value is put
    // back after it.
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    physicsList_.ForEach([](Component& c) { c.PhysicsStep(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->PhysicsStep(time_.fixedDeltaTime);
    time_.inPhysicsStep = false;
    time_.deltaTime = frameDelta;
  }
  // The slack lets a step run slightly early, which can leave a tiny negative rest.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentAttached(Component& c) {
  GameObject& o = c.Object();
  // On an inactive object created_ stays false, and ActivateObjects runs Created when the object
  // wakes.
  if (!o.activeInHierarchy_) return;
  c.created_ = true;
  if (c.hooks_ & Hook::Created) c.Created();
  // Everything is asked again because Created may have disabled the component, or switched it off
  // and on and so activated it already.
  if (c.enabled_ && o.activeInHierarchy_ && !c.destroying_ && !c.activated_) ActivateComponent(c);
}

void Engine::ActivateSubtree(GameObject& root) { ActivateObjects({&root}); }

// Works in three passes: mark the objects that become active, run Created over them, then activate
// their enabled components. An object that was already active is not woken again, but its children
// are still looked at. A root under an inactive parent is left alone.
void Engine::ActivateObjects(const std::vector<GameObject*>& roots) {
  ++activationVersion_;
  std::vector<GameObject*> woke;
  // A lambda cannot name itself, so it is handed to itself as its first argument in order to
  // recurse.
  auto mark = [&](auto&& self, GameObject& o) -> void {
    if (!o.activeSelf_ || o.destroying_) return;
    if (!o.activeInHierarchy_) {
      o.activeInHierarchy_ = true;
      woke.push_back(&o);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
  };
  for (GameObject* root : roots)
    if (!root->parent_ || root->parent_->activeInHierarchy_) mark(mark, *root);
  for (GameObject* o : woke) {
    // Size and active flag are read again on each turn: a hook may add components or switch its
    // object off, and the rest of that object's components are then passed over.
    for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
      Component& c = *o->components_[i];
      // Created runs once in a component's life, so one that wakes a second time goes straight to
      // the activation pass.
      if (c.created_ || c.destroying_) continue;
      c.created_ = true;
      if (c.hooks_ & Hook::Created) c.Created();
    }
  }
  for (GameObject* o : woke) {
    for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy_; ++i) {
      Component& c = *o->components_[i];
      if (c.created_ && c.enabled_ && !c.activated_ && !c.destroying_) ActivateComponent(c);
    }
  }
}

// The flags of the whole subtree go false before any hook runs, so a Deactivated hook already sees
// its neighbours as inactive and StartRoutine refuses new routines on them.
void Engine::DeactivateSubtree(GameObject& root) {
  ++activationVersion_;
  std::vector<GameObject*> slept;
  auto mark = [&](auto&& self, GameObject& o) -> void {
    if (!o.activeInHierarchy_) return;
    o.activeInHierarchy_ = false;
    slept.push_back(&o);
    for (size_t i = 0; i < o.children_.size(); ++i) self(self, *o.children_[i]);
  };
  mark(mark, root);
  for (GameObject* o : slept) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Stopped for disabled components too: SetEnabled(false) alone leaves routines running, and
      // the object's deactivation is what ends them.
      StopRoutines(c);
      if (c.activated_) DeactivateComponent(c);
    }
  }
}

void Engine::ActivateComponent(Component& c) {
  // Set before the hook, so that a SetEnabled(false) inside it can clear the flag again and be
  // noticed below.
  c.activated_ = true;
  if (c.hooks_ & Hook::Activated) c.Activated();
  if (!c.activated_) return;  // its own handler switched it off again
  // A component that has had its FirstFrame goes straight back to the per-frame lists; another
  // waits in the queue, once, for RunFirstFrames.
  if (c.started_) {
    AddToHookLists(c);
  } else if (!c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
}

void Engine::DeactivateComponent(Component& c) {
  c.activated_ = false;
  // Out of the lists before the hook, so the hook can enable the component again and its new
  // places are kept.
  RemoveFromHookLists(c);
  if (c.hooks_ & Hook::Deactivated) c.Deactivated();
}

void Engine::AddToHookLists(Component& c) {
  if (c.hooks_ & Hook::Frame) frameList_.Add(c);
  if (c.hooks_ & Hook::AfterFrame) afterFrameList_.Add(c);
  if (c.hooks_ & Hook::PhysicsStep) physicsList_.Add(c);
}

void Engine::SetHookResting(Component& c, uint32_t hooks, bool resting) {
  if (hooks & Hook::Frame) frameList_.SetResting(c, resting);
  if (hooks & Hook::AfterFrame) afterFrameList_.SetResting(c, resting);
  if (hooks & Hook::PhysicsStep) physicsList_.SetResting(c, resting);
}

// Destruction calls this even when deactivation already has, so Remove must accept a component
// that is in no list.
void Engine::RemoveFromHookLists(Component& c) {
  frameList_.Remove(c);
  afterFrameList_.Remove(c);
  physicsList_.Remove(c);
}

// ---------------------------------------------------------------- objects

std::unique_ptr<GameObject> Engine::DetachFromOwner(GameObject& object) {
  // Gives ownership to the caller and closes the gap, keeping the order of the siblings. The
  // result is empty when the object is not in its owner's list.
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &object) {
      std::unique_ptr<GameObject> out = std::move(list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return out;
    }
  }
  return nullptr;
}

// The object remembers its place in the list through the given member, so one function serves both
// the tag and the name index and removal needs no search.
void Engine::IndexAdd(ObjectIndex& index, const std::string& key, GameObject& o, size_t GameObject::*slot) {
  IndexList& list = index[key];
  o.*slot = list.items.size();
  list.items.push_back(&o);
}

void Engine::IndexRemove(ObjectIndex& index, const std::string& key, GameObject& o, size_t GameObject::*slot) {
  auto it = index.find(key);
  if (it == index.end()) return;
  IndexList& list = it->second;
  size_t at = o.*slot;
  // A remembered place that does not hold this object is not trusted, and the list is searched
  // instead.
  if (at >= list.items.size() || list.items[at] != &o) {
    auto found = std::find(list.items.begin(), list.items.end(), &o);
    if (found == list.items.end()) return;
    at = static_cast<size_t>(found - list.items.begin());
  }
  // Removal leaves a null, so the other places stay right and readers must skip nulls. The list is
  // closed up once half of it is holes: with ten places, the fifth removal does it. Order is kept
  // and the remembered places are rewritten.
  list.items[at] = nullptr;
  if (++list.holes * 2 < list.items.size()) return;
  size_t kept = 0;
  for (GameObject* x : list.items)
    if (x) {
      x->*slot = kept;
      list.items[kept++] = x;
    }
  list.items.resize(kept);
  list.holes = 0;
}

// tag_ already holds the new tag, so the old one is passed in to find the entry to remove. An
// object not yet in the scene has no entry; IndexSubtree adds it later under its current tag.
void Engine::IndexTag(GameObject& o, const std::string& oldTag, bool wasIndexed) {
  ++activationVersion_;
  if (!wasIndexed) return;
  IndexRemove(tags_, oldTag, o, &GameObject::tagSlot_);
  IndexAdd(tags_, o.tag_, o, &GameObject::tagSlot_);
}

void Engine::IndexName(GameObject& o, const std::string& oldName, bool wasIndexed) {
  ++activationVersion_;
  if (!wasIndexed) return;
  IndexRemove(names_, oldName, o, &GameObject::nameSlot_);
  IndexAdd(names_, o.name_, o, &GameObject::nameSlot_);
}

void Engine::IndexSubtree(GameObject& root, bool add) {
  root.VisitSubtree([&](GameObject& o) {
    o.inScene_ = add;
    if (add) {
      IndexAdd(tags_, o.tag_, o, &GameObject::tagSlot_);
      IndexAdd(names_, o.name_, o, &GameObject::nameSlot_);
    } else {
      IndexRemove(tags_, o.tag_, o, &GameObject::tagSlot_);
      IndexRemove(names_, o.name_, o, &GameObject::nameSlot_);
    }
  });
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent, bool active) {
  auto obj = std::make_unique<GameObject>(*this, name);
  GameObject* raw = obj.get();
  raw->activeSelf_ = active;
  raw->parent_ = parent;
  ++structureVersion_;
  if (parent)
    parent->children_.push_back(std::move(obj));
  else
    roots_.push_back(std::move(obj));
  // Indexed before activation, so a Created hook can find the new object by name or tag.
  IndexSubtree(*raw, true);
  if (active && (!parent || parent->activeInHierarchy_)) ActivateSubtree(*raw);
  return raw;
}

GameObject* Engine::Instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
  return Instantiate(TemplateRef{templateName}, position, rotation, parent);
}

// Builds the template apart from the scene, so a content error leaves nothing behind but a log
// line and a null result. Parent, position and rotation are set and the objects indexed before
// activation, and Created therefore sees them in place.
GameObject* Engine::Instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
  std::unique_ptr<GameObject> obj;
  try {
    SceneBuilder builder(*this);
    builder.ReuseOnce(spawnRead_);
    obj = builder.BuildTemplate(tmpl.name);
    if (!spawnRead_) spawnRead_ = builder.OnceMade();  // before any scene: kept until one loads
  } catch (const ContentError& e) {
    log_.Error(e.what());
    return nullptr;
  }
  GameObject* raw = obj.get();
  raw->parent_ = parent;
  ++structureVersion_;
  raw->SetPosition(position);
  raw->SetRotation(rotation);
  if (parent)
    parent->children_.push_back(std::move(obj));
  else
    roots_.push_back(std::move(obj));
  IndexSubtree(*raw, true);
  if (raw->activeSelf_ && (!parent || parent->activeInHierarchy_)) ActivateSubtree(*raw);
  return raw;
}

// Nothing is deleted here: the request waits for RunDestruction, so pointers stay good for the
// rest of the frame's hooks. Asking twice is harmless, since the second reference reads as empty
// once the object is gone. A delay counts in game time and stops with a time scale of zero.
void Engine::Destroy(GameObject* object, double delay) {
  if (!object) return;
  if (delay > 0)
    delayedDestroys_.push_back({object, nullptr, time_.gameTime + delay});
  else
    destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component* component, double delay) {
  if (!component) return;
  if (delay > 0)
    delayedDestroys_.push_back({nullptr, component, time_.gameTime + delay});
  else
    destroyComponents_.emplace_back(component);
}

void Engine::RunDestruction() {
  // Requests that have come due join the ordinary lists. The index stays put after an erase, as
  // the next entry has moved into that place.
  for (size_t i = 0; i < delayedDestroys_.size();) {
    auto& d = delayedDestroys_[i];
    if (time_.gameTime + kTimeEpsilon >= d.due) {
      if (d.object) destroyObjects_.push_back(d.object);
      if (d.component) destroyComponents_.push_back(d.component);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Destroyed and Deactivated hooks may ask for more destruction. Swapping the lists out keeps the
  // walk steady, and the loop takes the new requests in the same frame.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& c : comps)
      if (Component* raw = c.Get()) DestroyComponentNow(*raw);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects_);
    for (auto& o : objs)
      if (GameObject* raw = o.Get()) DestroyNow(*raw);
  }
}

// The order matters: deactivate while the tree is whole, flag the subtree, run the Destroyed
// hooks, take the objects out of the indexes, and delete last. The indexes and hook lists hold
// plain pointers, so both must let go before the memory does.
void Engine::DestroyNow(GameObject& object) {
  if (object.destroying_) return;
  ++structureVersion_;
  if (object.activeInHierarchy_) DeactivateSubtree(object);
  std::vector<GameObject*> all;
  object.VisitSubtree([&](GameObject& o) {
    o.destroying_ = true;
    all.push_back(&o);
  });
  for (GameObject* o : all)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      StopRoutines(c);
      c.destroying_ = true;
      // A component whose Created never ran gets no Destroyed either.
      if (c.created_ && (c.hooks_ & Hook::Destroyed)) c.Destroyed();
      RemoveFromHookLists(c);
    }
  if (object.inScene_) IndexSubtree(object, false);
  std::unique_ptr<GameObject> owned = DetachFromOwner(object);
  // `owned` going out of scope deletes the subtree; Refs to it now read as empty.
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  ++structureVersion_;
  if (c.activated_) DeactivateComponent(c);
  StopRoutines(c);
  c.destroying_ = true;
  if (c.created_ && (c.hooks_ & Hook::Destroyed)) c.Destroyed();
  RemoveFromHookLists(c);
  auto& list = c.Object().components_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &c) {
      // Held until the return, so the component is already out of its object's list when its
      // destructor runs.
      std::unique_ptr<Component> owned = std::move(list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// ---------------------------------------------------------------- finding

GameObject* Engine::FindByPath(const std::string& path) const {
  // For "A/B/C" the roots named A are tried in turn, and "B/C" is looked up below each until one
  // has it.
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (auto& root : roots_) {
    if (root->name_ != first || root->destroying_) continue;
    if (slash == std::string::npos) return root.get();
    if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* Engine::Find(const std::string& nameOrPath) const {
  if (nameOrPath.find('/') != std::string::npos) {
    GameObject* o = FindByPath(nameOrPath);
    return o && o->activeInHierarchy_ ? o : nullptr;
  }
  // The name index settles the usual case, one active object of that name, without a search.
  GameObject* only = nullptr;
  // Counts the active objects of that name and keeps the first. One or none is the answer as it
  // stands; with two or more, the index order says nothing about their place in the tree, and the
  // walk below picks the first in scene order.
  int live = 0;
  if (auto it = names_.find(nameOrPath); it != names_.end())
    for (GameObject* o : it->second.items)
      if (o && o->activeInHierarchy_ && !o->destroying_ && live++ == 0) only = o;
  if (live <= 1) return only;
  GameObject* found = nullptr;
  for (auto& root : roots_) {
    root->VisitSubtree(
        [&](GameObject& o) {
          if (!found && o.name_ == nameOrPath && !o.destroying_) found = &o;
        },
        false);
    if (found) break;
  }
  return found;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  auto it = tags_.find(tag);
  if (it == tags_.end()) return nullptr;
  // The first in index order, which is the order of indexing, not of the tree: an object given
  // this tag later stands at the end.
  for (GameObject* o : it->second.items)
    if (o && o->activeInHierarchy_ && !o->destroying_) return o;
  return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  auto it = tags_.find(tag);
  if (it == tags_.end()) return out;
  for (GameObject* o : it->second.items)
    if (o && o->activeInHierarchy_ && !o->destroying_) out.push_back(o);
  return out;
}

// Unlike the search by tag, this one includes inactive objects.
std::vector<GameObject*> Engine::FindAllNamed(const std::string& name) const {
  std::vector<GameObject*> out;
  auto it = names_.find(name);
  if (it == names_.end()) return out;
  for (GameObject* o : it->second.items)
    if (o && !o->destroying_) out.push_back(o);
  return out;
}

void Engine::VisitObjects(const std::function<void(GameObject&)>& f, bool includeInactive) const {
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->VisitSubtree(f, includeInactive);
}

Json Engine::Dump(const GameObject& object) const { return SceneBuilder::Dump(object); }

// ---------------------------------------------------------------- scenes

std::unique_ptr<Engine::PendingScene> Engine::PrepareScene(const std::string& name) {
  // Builds the new scene's objects beside the running scene, without indexing or activating them.
  // A missing name or a content error is logged and gives null, and the running scene goes on
  // untouched.
  if (!Content::ValidName(name) || !content_.HasScene(name)) {
    log_.Error("Scene \"" + name + "\" is missing from the content; nothing was loaded");
    return nullptr;
  }
  auto pending = std::make_unique<PendingScene>();
  pending->name = name;
  pending->index = content_.SceneIndex(name);
  try {
    SceneBuilder builder(*this);
    builder.RememberEarlier(&readBefore_);
    pending->roots = builder.BuildScene(name);
    pending->read = builder.OnceMade();
    // What this scene read is remembered for later builds, the newest value replacing an older one
    // under the same key.
    if (pending->read)
      for (const auto& [key, value] : *pending->read) readBefore_.insert_or_assign(key, value);
  } catch (const ContentError& e) {
    log_.Error(e.what());
    return nullptr;
  }
  return pending;
}

// Only the swap is left for the end of a Step; the content is read and built at once, so the
// result already tells whether it is usable. A later successful call replaces a scene still
// waiting, while a failed one leaves it waiting.
bool Engine::LoadScene(const std::string& name) {
  auto pending = PrepareScene(name);
  if (!pending) return false;
  pendingScene_ = std::move(pending);
  return true;
}

bool Engine::LoadScene(int index) {
  std::string name = content_.SceneName(index);
  if (name.empty()) {
    log_.Error("No scene at index " + std::to_string(index) + "; nothing was loaded");
    return false;
  }
  return LoadScene(name);
}

// The build is done in full here, as in LoadScene. What is spread over the frames is the reported
// progress and the swap that follows it.
std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto pending = PrepareScene(name);
  if (!pending) return nullptr;
  pending->async = std::make_shared<AsyncLoad>();
  pending->async->scene_ = name;
  pending->async->requestedFrame_ = time_.frameCount;
  auto handle = pending->async;
  asyncScene_ = std::move(pending);
  return handle;
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int index) {
  std::string name = content_.SceneName(index);
  if (name.empty()) {
    log_.Error("No scene at index " + std::to_string(index) + "; nothing was loaded");
    return nullptr;
  }
  return LoadSceneAsync(name);
}

// Goes in rounds, because a hook may create new roots while the old ones go. A round deactivates
// the roots it found, runs their Destroyed hooks and deletes them; roots made meanwhile are left
// for the next. Eight rounds at most, so hooks that keep creating objects cannot hold it forever.
void Engine::UnloadScene() {
  ++structureVersion_;
  // Every active component is deactivated before any is destroyed.
  for (int guard = 0; guard < 8 && !roots_.empty(); ++guard) {
    std::vector<GameObject*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    for (GameObject* r : roots)
      if (r->activeInHierarchy_) DeactivateSubtree(*r);
    for (GameObject* r : roots) {
      r->VisitSubtree([&](GameObject& o) {
        o.destroying_ = true;
        for (size_t i = 0; i < o.components_.size(); ++i) {
          Component& c = *o.components_[i];
          StopRoutines(c);
          c.destroying_ = true;
          if (c.created_ && (c.hooks_ & Hook::Destroyed)) c.Destroyed();
          RemoveFromHookLists(c);
        }
      });
    }
    std::vector<std::unique_ptr<GameObject>> dying;
    for (auto& r : roots_)
      if (r->destroying_) dying.push_back(std::move(r));
    // The roots moved out have left nulls behind. They are erased before the objects are deleted,
    // so a destructor finds no empty root in the list.
    roots_.erase(std::remove(roots_.begin(), roots_.end(), nullptr), roots_.end());
    dying.clear();
  }
  tags_.clear();
  names_.clear();
  startQueue_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  delayedDestroys_.clear();
  // The owners' references read as empty now that the objects are deleted, and their delayed calls
  // go with them.
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return !e.owner; }),
                 invokes_.end());
  if (!tearingDown_)
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->SceneUnloaded();
}

void Engine::ActivateScene(PendingScene& pending) {
  sceneName_ = pending.name;
  sceneIndex_ = pending.index;
  time_.levelLoadGameTime = time_.gameTime;
  // Instantiate reuses what the scene read, so templates spawned in it need not be read anew.
  spawnRead_ = std::move(pending.read);
  ++structureVersion_;
  std::vector<GameObject*> added;
  for (auto& r : pending.roots) {
    added.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  pending.roots.clear();
  // Most names that differ are the roots' (thousands of placed instances): room for them at
  // once, instead of the index growing step by step over cold nodes.
  names_.reserve(names_.size() + added.size());
  // The whole scene is indexed before its first hook, so a Created can find an object that comes
  // later in the scene.
  for (GameObject* r : added) IndexSubtree(*r, true);
  ActivateObjects(added);  // one pass of Created over the whole scene before any Activated
  log_.Info("Scene \"" + sceneName_ + "\" loaded");
}

// ---------------------------------------------------------------- application

void Engine::ApplicationPause(bool paused) {
  // Targets are gathered first and held by reference: a hook may change the tree without upsetting
  // the walk, and a component gone by its turn is skipped. Saving comes last, so what the hooks
  // store is written too.
  std::vector<Ref<Component>> targets;
  VisitObjects(
      [&](GameObject& o) {
        for (auto& c : o.components_)
          if (c->activated_ && (c->hooks_ & Hook::ApplicationPause)) targets.emplace_back(c.get());
      },
      false);
  for (auto& t : targets)
    if (Component* c = t.Get()) c->ApplicationPause(paused);
  store_->Save();
}

void Engine::ApplicationQuit() {
  std::vector<Ref<Component>> targets;
  VisitObjects(
      [&](GameObject& o) {
        for (auto& c : o.components_)
          if (c->activated_ && (c->hooks_ & Hook::ApplicationQuit)) targets.emplace_back(c.get());
      },
      false);
  for (auto& t : targets)
    if (Component* c = t.Get()) c->ApplicationQuit();
  store_->Save();
}

// ---------------------------------------------------------------- routines

std::unique_ptr<RoutineEntry> Engine::NewRoutineEntry(Component& owner) {
  std::unique_ptr<RoutineEntry> e;
  if (spareRoutines_.empty()) {
    e = std::make_unique<RoutineEntry>();
  } else {
    e = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
    *e = RoutineEntry{};
  }
  // Entries are used again but ids are not, so an old handle cannot stop the routine that now has
  // its entry.
  e->id = nextRoutineId_++;
  e->owner = &owner;
  // Linked at the tail, which keeps the owner's list in starting order.
  e->prevOfOwner = owner.lastRoutine_;
  if (owner.lastRoutine_)
    owner.lastRoutine_->nextOfOwner = e.get();
  else
    owner.firstRoutine_ = e.get();
  owner.lastRoutine_ = e.get();
  return e;
}

// routineWakes_ runs parallel to routines_, and minus infinity means that the entry itself must be
// looked at. Entries live on the heap, so a reference to one stays good when the vector grows.
RoutineEntry& Engine::AddRoutine(std::unique_ptr<RoutineEntry> entry) {
  RoutineEntry& e = *entry;
  e.place = routines_.size();
  routines_.push_back(std::move(entry));
  routineWakes_.push_back(-std::numeric_limits<double>::infinity());
  return e;
}

// Unlinks the entry from its owner but leaves it in routines_ until RunRoutines collects it, so
// places hold during a pass. A second call does nothing, which Resume relies on.
void Engine::EndRoutine(RoutineEntry& e) {
  if (e.stopped) return;
  e.stopped = true;
  endedRoutines_.push_back(e.place);
  Component& owner = *e.owner;
  (e.prevOfOwner ? e.prevOfOwner->nextOfOwner : owner.firstRoutine_) = e.nextOfOwner;
  (e.nextOfOwner ? e.nextOfOwner->prevOfOwner : owner.lastRoutine_) = e.prevOfOwner;
  e.prevOfOwner = e.nextOfOwner = nullptr;
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.Object().ActiveInHierarchy() || owner.destroying_) {
    log_.Warning("Routine not started: \"" + owner.Object().Path() + "\" is inactive");
    return {};
  }
  auto entry = NewRoutineEntry(owner);
  // From here the entry holds the coroutine frame, and whoever ends the routine must destroy it.
  entry->handle = routine.Release();
  entry->status = std::allocate_shared<RoutineStatus>(PoolAllocator<RoutineStatus>());
  RoutineEntry& e = AddRoutine(std::move(entry));
  RoutineHandle handle(e.id, e.status);
  Resume(e);
  return handle;
}

// Runs the routine to its next wait or its end. A coroutine may not be destroyed while it
// executes, so one stopped from inside its own body is just marked; the frame is freed here, once
// control has come back.
void Engine::Resume(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  auto& promise = e.handle.promise();
  if (promise.error) {
    try {
      // Thrown again to get at its message. The failure ends this routine and goes no further.
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      log_.Error("Routine of \"" + e.owner->Object().Path() + "\" failed: " + ex.what());
    } catch (...) {
      log_.Error("Routine of \"" + e.owner->Object().Path() + "\" failed");
    }
    EndRoutine(e);
  }
  if (e.stopped || e.handle.done()) {
    e.status->done = true;
    EndRoutine(e);
    // A child still in the promise was not yet given an entry, because its parent stopped first,
    // so nothing else would free it. It must go before the parent's frame, which contains the
    // promise.
    if (promise.child) {
      promise.child.destroy();
      promise.child = {};
    }
    e.handle.destroy();
    e.handle = {};
    return;
  }
  ScheduleWait(e);
}

void Engine::ScheduleWait(RoutineEntry& e) {
  auto& wait = e.handle.promise().wait;
  e.frame = time_.frameCount;
  e.kind = wait.kind;
  if (wait.kind == WaitKind::GameSeconds) e.deadline = time_.gameTime + wait.seconds;
  if (wait.kind == WaitKind::RealSeconds) e.deadline = time_.realTime + wait.seconds;
  // Waits on game seconds can be passed over by this number alone. The other kinds depend on
  // something else, so their entries are looked at in each pass.
  routineWakes_[e.place] = wait.kind == WaitKind::GameSeconds ? e.deadline : -std::numeric_limits<double>::infinity();
  if (wait.kind == WaitKind::Child) {
    auto child = NewRoutineEntry(*e.owner);
    child->handle = e.handle.promise().child;
    // The child's entry has taken the frame over; left here as well, it would be destroyed twice.
    e.handle.promise().child = {};
    child->status = std::allocate_shared<RoutineStatus>(PoolAllocator<RoutineStatus>());
    child->parent = &e;
    // The parent now waits on the child's status (a copy of the pointer, so nothing is allocated).
    e.child = child->status;
    RoutineEntry& c = AddRoutine(std::move(child));
    // The child runs at once up to its first wait. Even if it finishes there, the parent goes on
    // in the next frame at the earliest, as its wait began in this one.
    Resume(c);
  }
}

void Engine::RunRoutines() {
  bool outer = !runningRoutines_;
  runningRoutines_ = true;
  // Fixed before the loop, so routines started during the pass are not visited until the next;
  // they have already run to their first wait.
  size_t n = routines_.size();
  const double now = time_.gameTime + kTimeEpsilon;
  for (size_t i = 0; i < n; ++i) {
    // Entries lie wherever they were made; the one a few places on that will be looked at is
    // asked for now.
    if (i + 16 < n && !(now < routineWakes_[i + 16]))
      if (const RoutineEntry* ahead = routines_[i + 16].get()) __builtin_prefetch(ahead);
    if (now < routineWakes_[i]) continue;  // waiting for game seconds, not yet over
    if (!routines_[i]) continue;
    RoutineEntry& e = *routines_[i];
    if (e.stopped || !e.handle) continue;
    if (e.frame >= time_.frameCount) continue;  // a wait never ends in the frame it began
    bool due = false;
    switch (e.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::GameSeconds:
        due = time_.gameTime + kTimeEpsilon >= e.deadline;
        break;
      case WaitKind::RealSeconds:
        due = time_.realTime + kTimeEpsilon >= e.deadline;
        break;
      case WaitKind::Until: {
        auto& wait = e.handle.promise().wait;
        due = !wait.predicate || wait.predicate();
        break;
      }
      case WaitKind::Child:
        // A child is placed after its parent and closing up keeps the order, so a child that ends
        // in this pass frees its parent in the next frame's.
        due = !e.child || e.child->done;
        if (due) e.child.reset();
        break;
    }
    if (due) Resume(e);
  }
  if (outer) {
    runningRoutines_ = false;
    // Ended entries are kept for the next routines, so starting one allocates nothing.
    for (size_t place : endedRoutines_) spareRoutines_.push_back(std::move(routines_[place]));
    routineHoles_ += endedRoutines_.size();
    endedRoutines_.clear();
    // Closing up moves every entry after the first hole, so it waits until holes are many.
    if (routineHoles_ * 2 > routines_.size()) {
      // With ten places, five holes are left alone and the sixth starts this. Each entry's place
      // and wake time move with it, because EndRoutine and ScheduleWait go by place.
      size_t kept = 0;
      for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i]) continue;
        routines_[i]->place = kept;
        routineWakes_[kept] = routineWakes_[i];
        routines_[kept++] = std::move(routines_[i]);
      }
      routines_.resize(kept);
      routineWakes_.resize(kept);
      routineHoles_ = 0;
    }
  }
}

void Engine::StopRoutine(const RoutineHandle& handle) {
  for (auto& e : routines_) {
    if (!e || e->id != handle.Id() || e->stopped) continue;
    EndRoutine(*e);
    e->status->done = true;
    // A routine stopping itself is still running here, and Resume frees its frame afterwards.
    if (!e->running && e->handle) {
      e->handle.destroy();
      e->handle = {};
    }
  }
}

void Engine::StopRoutines(Component& owner) {
  // In the order they started, as the list keeps it; a routine's end cannot add to the list, as
  // nothing starts on a component whose routines are being stopped.
  while (RoutineEntry* e = owner.firstRoutine_) {
    EndRoutine(*e);
    e->status->done = true;
    if (!e->running && e->handle) {
      e->handle.destroy();
      e->handle = {};
    }
  }
}

// Children that a routine waits on have entries of their own and are counted; ended entries not
// yet collected are not.
size_t Engine::RoutineCount() const {
  size_t n = 0;
  for (auto& e : routines_)
    if (e && !e->stopped) ++n;
  return n;
}

// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Component& owner, const std::string& operation, double delay, double rate) {
  const OpInfo* op = owner.Type().FindOp(operation);
  // RunInvokes passes no argument, so operations that take one are refused now and not when the
  // call comes due.
  if (!op || op->kind != ArgKind::None) {
    log_.Error("Cannot call \"" + operation + "\" later: " + owner.Type().name +
               " has no such operation without arguments");
    return;
  }
  // A negative delay counts as zero, and a rate of zero or less means a single call.
  invokes_.push_back({nextInvokeId_++, &owner, operation, time_.gameTime + std::max(0.0, delay), rate});
}

// Entries are marked and removed later by RunInvokes, so an operation can cancel calls while that
// loop runs. A null operation cancels all of the owner's.
void Engine::CancelInvoke(Component& owner, const std::string* operation) {
  for (auto& e : invokes_)
    if (e.owner.Get() == &owner && (!operation || e.operation == *operation)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component& owner, const std::string& operation) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.owner.Get() == &owner && e.operation == operation) return true;
  return false;
}

void Engine::RunInvokes() {
  // Calls added by an operation wait for the next frame, even with no delay.
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    Component* owner = invokes_[i].owner.Get();
    if (!owner || owner->destroying_) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (time_.gameTime + kTimeEpsilon < invokes_[i].due) continue;
    // Counted from the last due time, not from now, so lateness does not add up: at a rate of 0.5,
    // a call due at 1.0 and made at 1.02 is next due at 1.5. One that has fallen behind catches up
    // by one call a frame. A single call is marked before it is made, so IsInvoking no longer
    // counts it.
    if (invokes_[i].rate > 0)
      invokes_[i].due += invokes_[i].rate;
    else
      invokes_[i].cancelled = true;
    std::string op = invokes_[i].operation;  // the call may add entries and move the vector
    owner->CallOperation(op);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                 invokes_.end());
}

}  // namespace hedgerow
