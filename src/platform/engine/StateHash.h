#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/StateHasher.h"

namespace hedgerow {

class Engine;
class GameObject;

// Receives the state of a run as entries of (owner, field, value): an owner is an object's unique
// path or a section ("#clock", "#random", "#scene", "#store", "#remote", "#shared").
class StateSink {
 public:
  virtual ~StateSink() = default;
  virtual void Owner(const std::string& owner) = 0;
  // An object as an owner; false passes over its own values (its children are still visited).
  virtual bool Object(const GameObject& object, const std::string& path) {
    (void)object;
    Owner(path);
    return true;
  }
  virtual void Field(std::string_view field, const Json& value) = 0;
};

// Walks everything a run's outcome depends on, in a stable order: the clock, the random source,
// the active scene, the store's contents, the remote configuration's values, `shared` (values kept
// outside the engine, such as a game's class-wide values: a JSON object of field to value), then
// every object depth-first in hierarchy order with its activity, tag, layer, local transform and
// each component's enabled flag, reflected fields and private state. An object's unique path is
// its path, with "[n]" after the n-th (n > 1) of siblings sharing a name; a second component of
// one type is "Type#2".
void VisitState(Engine& engine, const Json& shared, StateSink& sink);
// The same entries as {owner: {field: value}}; numbers that are not finite read as null.
Json CaptureState(Engine& engine, const Json& shared);

// Adds the values kept outside the engine to a hash.
using SharedStateHash = std::function<void(StateHasher&)>;

// A hash of the same values, taken straight from the state (references by their targets'
// creation numbers rather than paths): equal states hash equal in every run and on every machine.
//
// Meant to be asked once a frame: it keeps each component's last hash with a copy of the bytes
// its values are told by (as words): the bytes its numbers, flags, references, texts and lists
// live in inside the component (all components' compared in one pass), then the blocks those
// lead to (a long text's characters, a list's items and what they lead to in turn), compared
// only while the bytes that lead to them are unchanged; it hashes again only the components
// whose words compare different, so a value changed by any means is seen. Values no bytes tell
// are compared with a typed copy when their type says how (Comparable), else hashed every time.
// References compare by their pointers: every component is hashed again when anything was
// destroyed. An object's own
// values (transform, activity, layer, name, tag) are looked at when the engine lists it as
// edited, and every object's when activation moves or the list cannot be had; the hierarchy's
// order is taken again when the engine's structure version moves.
class StateHashCache {
 public:
  StateHashCache() = default;
  StateHashCache(const StateHashCache&) = delete;
  StateHashCache& operator=(const StateHashCache&) = delete;

  uint64_t Hash(Engine& engine, const SharedStateHash& shared);
  // The hash of one object's own values and its components' as the last Hash() took them (what
  // an object's entries in VisitState hold, references aside: they hash by their targets); false
  // for an object it did not meet.
  bool ObjectHash(const GameObject& object, uint64_t& out) const;
  // Takes every hash from scratch as well and throws std::logic_error, naming the frame and the
  // first object whose hash differs, when the kept one is not the same: for tests of the keeping.
  void CheckEveryHash(bool on) { check_ = on; }

 private:
  friend uint64_t HashState(Engine& engine, const Json& shared);
  struct Run {
    uint32_t offset, length;  // bytes in the component
  };
  struct Plan {
    uint64_t name = 0;  // the type's name, hashed
    // Where the words holding its values' own bytes and its enabled flag start in the component.
    std::vector<uint32_t> words;
    std::vector<const FieldInfo*> hashed;                // every field, in the order they are hashed
    std::vector<const FieldInfo*> reaching, kept, deep;  // by how a change is seen
  };
  struct Scan {  // a component, its words' values following the one before's in values_
    const unsigned char* at;
    uint32_t component;
  };
  struct Group {  // a run of scans_ of components of one type
    const Plan* plan;
    uint32_t first, count;
  };
  struct BlockWord {  // a word (or the few bytes of a short block) outside a component
    const unsigned char* at;
    uint64_t value;
    uint32_t size;
  };
  struct Record {  // an object's own values, compared byte for byte
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    int32_t layer;
    uint32_t flags;
    uint32_t children;
    uint32_t components;
  };
  static_assert(sizeof(Record) == 14 * sizeof(uint32_t), "a record compares byte for byte: no padding");
  struct ComponentEntry {
    Component* component;
    const Plan* plan;
    uint32_t object;  // its place in objects_
    bool dirty;
    uint64_t hash;
    uint32_t firstValue;                                 // its own words' values in values_
    uint32_t firstBlockWord, blockWords, blockCapacity;  // its run of blockWords_
  };
  struct KeptEntry {
    uint32_t component;
    const FieldInfo* field;
    std::shared_ptr<void> copy;
  };
  struct ObjectEntry {
    GameObject* object;
    uint32_t depth;
    uint32_t firstComponent;
    Record record;
    bool dirty;
    uint64_t names;
    uint64_t hash;
  };
  static constexpr size_t kChunk = 64;  // objects whose hashes are combined into one

  const Plan& PlanFor(const Component& c);
  void Rebuild(Engine& engine);
  // Compares an object's own values with its entry; false when its children or components are
  // not the ones the entry was built with.
  bool Look(uint32_t index, bool names);
  void ComponentChanged(uint32_t index);
  void ObjectChanged(uint32_t index);
  void RehashComponent(ComponentEntry& ce);
  // Takes again the words of a component's own bytes and of the blocks they lead to.
  void KeepWords(uint32_t index);
  void RehashObject(uint32_t index);
  uint64_t Take(Engine& engine, const SharedStateHash& shared);

  std::unordered_map<const TypeInfo*, Plan> plans_;
  std::vector<ObjectEntry> objects_;
  std::vector<std::pair<const GameObject*, uint32_t>> places_;  // objects by address, for edits
  std::vector<ComponentEntry> components_;
  // Components by type and address, so that the words of each are compared in a loop whose
  // length does not change from one to the next, and the words' last values in that order.
  std::vector<Scan> scans_;
  std::vector<Group> groups_;
  std::vector<uint64_t> values_;
  std::vector<BlockWord> blockWords_;
  size_t spareBlockWords_ = 0;      // in runs left behind by components whose blocks grew
  std::vector<uint32_t> reaching_;  // components with fields that reach outside them
  std::vector<std::pair<const void*, size_t>> blocks_;
  std::vector<KeptEntry> kept_;
  std::vector<uint32_t> deep_;  // components with values hashed every time
  std::vector<uint32_t> changedComponents_, changedObjects_;
  std::vector<uint64_t> chunks_;
  std::vector<bool> chunkChanged_;
  std::vector<GameObject*> edited_;
  bool built_ = false, watch_ = true, check_ = false;
  uint64_t structure_ = 0, activation_ = 0;
  size_t roots_ = 0;
  const void* store_ = nullptr;
  uint64_t storeRevision_ = 0, storeHash_ = 0;
};

// The hash of the state from scratch (no earlier frame to compare with); `shared` is hashed as JSON.
uint64_t HashState(Engine& engine, const Json& shared);

}  // namespace hedgerow
