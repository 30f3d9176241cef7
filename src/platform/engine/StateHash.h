#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Reflection.h"
#include "platform/engine/StateHasher.h"

namespace hedgerow {

class Engine;

// Receives the state of a run as entries of (owner, field, value): an owner is an object's unique
// path or a section ("#clock", "#random", "#scene", "#store", "#shared").
class StateSink {
 public:
  virtual ~StateSink() = default;
  virtual void Owner(const std::string& owner) = 0;
  virtual void Field(std::string_view field, const Json& value) = 0;
};

// Walks everything a run's outcome depends on, in a stable order: the clock, the random source,
// the active scene, the store's contents, `shared` (values kept outside the engine, such as a
// game's class-wide values: a JSON object of field to value), then every object depth-first in
// hierarchy order with its activity, tag, layer, local transform and each component's enabled flag
// and reflected fields. An object's unique path is its path, with "[n]" after the n-th (n > 1)
// of siblings sharing a name; a second component of one type is "Type#2".
void VisitState(Engine& engine, const Json& shared, StateSink& sink);
// A hash of the same values, taken straight from the state (references by their targets' creation
// numbers rather than paths): equal states hash equal in every run and on every machine.
uint64_t HashState(Engine& engine, const Json& shared);
// The same entries as {owner: {field: value}}; numbers that are not finite read as null.
Json CaptureState(Engine& engine, const Json& shared);

}  // namespace hedgerow
