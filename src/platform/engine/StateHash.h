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

// Receives the state of a run as entries of (owner, field, value): an owner is an object's unique
// path or a section ("#clock", "#random", "#scene", "#store", "#remote", "#shared").
class StateSink {
 public:
  virtual ~StateSink() = default;
  virtual void Owner(const std::string& owner) = 0;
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
// its numbers, flags and references live in, and of the characters of its texts and the items of
// its lists of such values, and each object's with its transform and activity, and hashes again
// only what compares different, so a value changed by any means is seen. Values of other kinds
// (bindings, lists of structures) are compared with a typed copy when their type says how
// (Comparable), else hashed every time. References compare by their pointers: every component is
// hashed again when anything was destroyed. The hierarchy's order is
// taken again when the engine's structure version moves (and when a count of children or
// components shows it should have), names and tags when its activation version does.
class StateHashCache {
 public:
  uint64_t Hash(Engine& engine, const SharedStateHash& shared);

 private:
  struct Plan {
    uint64_t name = 0;            // the type's name, hashed
    uint32_t begin = 0, end = 0;  // the bytes (offsets in the component) the in-place values lie in
    std::vector<const FieldInfo*> inPlace, blocks, kept, deep;  // by how a change is seen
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
    uint32_t shadow;      // where the copy of its in-place bytes starts in shadow_
    uint32_t firstBlock;  // its first copy of a block of bytes in blocks_
    uint32_t firstKept;   // its first typed copy in kept_
    bool enabled;
    uint64_t inPlace;  // hash of the in-place values
    uint64_t blocks;   // of those kept in a block of their own
    uint64_t kept;     // of those compared with a typed copy
    uint64_t deep;     // of the others
  };
  struct ObjectEntry {
    GameObject* object;
    uint32_t depth;
    uint32_t firstComponent;
    Record record;
    uint64_t names;
    uint64_t hash;
  };
  const Plan& PlanFor(const Component& c);
  void Rebuild(Engine& engine);
  bool Update(ObjectEntry& o, bool all, bool names);

  std::unordered_map<const TypeInfo*, Plan> plans_;
  std::vector<ObjectEntry> objects_;
  std::vector<ComponentEntry> components_;
  std::vector<unsigned char> shadow_;
  std::vector<std::string> blocks_;
  std::vector<std::shared_ptr<void>> kept_;
  bool built_ = false;
  uint64_t structure_ = 0, activation_ = 0;
  size_t roots_ = 0;
  const void* store_ = nullptr;
  uint64_t storeRevision_ = 0, storeHash_ = 0;
};

// The hash of the state from scratch (no earlier frame to compare with); `shared` is hashed as JSON.
uint64_t HashState(Engine& engine, const Json& shared);

}  // namespace hedgerow
