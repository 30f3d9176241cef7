/*
 * Turns the running engine's state into one 64-bit hash, or into a JSON capture that can be read.
 * The capture walks the state through a StateSink. The hash goes through StateHashCache, which
 * keeps hashes of components, objects and chunks of objects between calls. Take finds what changed
 * by comparing live values with those kept last time, then rehashes components, objects and chunks
 * in that order, since each level reads the hashes of the one below. A changed hierarchy discards
 * the kept arrays and builds them anew.
 */
#include "platform/engine/StateHash.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

namespace {

// The splitmix64 finalizer. Each step can be undone, so two different inputs cannot give the same
// output; 0 stays 0.
uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

// Copied with memcpy because p need not be aligned. All 8 bytes must be readable, and they are
// taken in the machine's own byte order.
uint64_t Load8(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// A block shorter than a word is read to its end and no further: the bytes after it are not its.
uint64_t LoadShort(const unsigned char* p, uint32_t size) {
  // Starts at zero so the bytes that are not copied have a fixed value; size must not exceed 8.
  uint64_t v = 0;
  std::memcpy(&v, p, size);
  return v;
}

// Tags keep values of different kinds apart ("1" the string, 1 the number, true).
enum Tag : uint64_t { kNull = 0xA0, kBool, kInt, kFloat, kString, kArray, kObject, kOwner, kField };

// JSON has no number for NaN or the infinities, so they are captured as null.
Json Canonical(double d) {
  if (!std::isfinite(d)) return nullptr;
  return d;
}

Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Collects the fields as owner -> field -> value. Owner must come before the first Field, as
// current is null until then; naming an owner again goes on filling the same entry.
class JsonSink : public StateSink {
 public:
  void Owner(const std::string& owner) override { current = &out[owner]; }
  void Field(std::string_view field, const Json& value) override {
    Json& slot = (*current)[std::string(field)];
    slot = value;
    Finite(slot);
  }
  // In place: a copy per level of nesting made keyframes slow.
  static void Finite(Json& v) {
    if (v.is_number_float())
      v = Canonical(v.get<double>());
    else if (v.is_array() || v.is_object())
      for (auto& e : v) Finite(e);
  }
  Json out = Json::object();
  Json* current = nullptr;
};

// Reports an object's own values, then each component's under "Type.field". A second component of
// the same type on the object is numbered: "Type#2.field".
void VisitFields(GameObject& o, StateSink& sink) {
  sink.Field("active", o.ActiveSelf());
  sink.Field("activeInHierarchy", o.ActiveInHierarchy());
  sink.Field("tag", o.Tag());
  sink.Field("layer", o.Layer());
  sink.Field("position", Vec(o.LocalPosition()));
  const Quat& q = o.LocalRotation();
  sink.Field("rotation", Json::array({q.x, q.y, q.z, q.w}));
  sink.Field("scale", Vec(o.LocalScale()));
  std::unordered_map<const TypeInfo*, int> seen;
  std::string key;
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    Component& c = *o.ComponentAt(i);
    const TypeInfo& type = c.Type();
    int n = ++seen[&type];
    key = n > 1 ? type.name + "#" + std::to_string(n) : type.name;
    // One string serves all of a component's keys: it is cut back to this length before each field
    // name. With a type named "Mover", base is 5, and "Mover.enabled" becomes "Mover" and then
    // "Mover.speed".
    const size_t base = key.size();
    key += ".enabled";
    sink.Field(key, c.Enabled());
    for (auto* list : {&type.fields, &type.state})
      for (auto& f : *list) {
        key.resize(base);
        key += '.';
        key += f.name;
        Json value;
        f.write(&c, value);
        sink.Field(key, value);
      }
  }
}

// Parents come before their children. When the sink declines an object, only its fields are
// skipped: its children are still visited and may be accepted.
void VisitObject(GameObject& o, const std::string& path, StateSink& sink) {
  if (sink.Object(o, path)) VisitFields(o, sink);
  std::unordered_map<std::string, int> names;
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    GameObject& child = *o.Child(i);
    // Siblings of the same name are told apart by their order: under "A", two children "B" become
    // "A/B" and "A/B[2]".
    int n = ++names[child.Name()];
    std::string childPath = path;
    childPath += '/';
    childPath += child.Name();
    if (n > 1) {
      childPath += '[';
      childPath += std::to_string(n);
      childPath += ']';
    }
    VisitObject(child, childPath, sink);
  }
}

}  // namespace

void StateHasher::AddDouble(double d) {
  if (d == 0.0) d = 0.0;  // -0 hashes as 0
  // A NaN has many bit patterns; all of them hash as this one, so how a NaN came about does not
  // show in the hash.
  uint64_t bits = std::isnan(d) ? 0x7FF8000000000000ull : std::bit_cast<uint64_t>(d);
  AddWord(bits);
}

// Hashes the float's own 32 bits rather than widening it to a double, so 1.5f and 1.5 add
// different words. Zeros and NaNs are made uniform as in AddDouble.
void StateHasher::AddFloat(float f) {
  if (f == 0.0f) f = 0.0f;
  AddWord(std::isnan(f) ? 0x7FC00000u : std::bit_cast<uint32_t>(f));
}

// The length goes first, so "ab" then "c" differs from "a" then "bc". A string of 11 characters
// adds the word 11, one word of 8 characters and one holding the last 3; an empty string adds only
// its length.
void StateHasher::AddString(std::string_view s) {
  AddWord(s.size());
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    // The words are defined as little-endian, as the tail below is, so a string hashes the same on
    // either kind of machine.
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    AddWord(word);
  }
  uint64_t tail = 0;
  for (int shift = 0; i < s.size(); ++i, shift += 8)
    tail |= static_cast<uint64_t>(static_cast<unsigned char>(s[i])) << shift;
  if (s.size() % 8) AddWord(tail);
}

// Each value adds its tag before its content, and arrays and objects their size too, so [[1],2]
// and [[1,2]] add different words.
void StateHasher::AddJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      AddWord(kNull);
      break;
    case Json::value_t::boolean:
      AddWord(kBool);
      AddBool(j.get<bool>());
      break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      // Signed and unsigned integers share a tag: a 5 that was parsed and a 5 set from an int hash
      // alike. The float 5.0 does not, as it has a tag of its own.
      AddWord(kInt);
      AddInt(j.get<int64_t>());
      break;
    case Json::value_t::number_float:
      AddWord(kFloat);
      AddDouble(j.get<double>());
      break;
    case Json::value_t::string:
      AddWord(kString);
      AddString(j.get_ref<const std::string&>());
      break;
    case Json::value_t::array:
      AddWord(kArray);
      AddWord(j.size());
      for (auto& e : j) AddJson(e);
      break;
    case Json::value_t::object:
      AddWord(kObject);
      AddWord(j.size());
      for (auto& [k, v] : j.items()) {  // a std::map underneath: key order
        AddString(k);
        AddJson(v);
      }
      break;
    case Json::value_t::binary:
      AddWord(kString);
      AddWord(j.get_binary().size());
      for (auto b : j.get_binary()) AddWord(b);
      break;
  }
}

// Hashes a value by way of the JSON its writer produces. A writer that leaves the value alone
// hashes as null.
void HashWritten(StateHasher& h, const std::function<void(Json&)>& write) {
  Json value;
  write(value);
  h.AddJson(value);
}

// Mixes a copy of the running state and leaves h_ as it was, so more can be added after reading a
// value.
uint64_t StateHasher::Value() const { return Mix(h_); }

// Reports the engine-wide values under owners that start with "#", then the objects from each root
// down. Owner is called ahead of each group because the fields that follow belong to it.
void VisitState(Engine& engine, const Json& shared, StateSink& sink) {
  const Time& t = engine.GetTime();
  sink.Owner("#clock");
  sink.Field("frameCount", t.frameCount);
  sink.Field("realTime", t.realTime);
  sink.Field("gameTime", t.gameTime);
  sink.Field("deltaTime", t.deltaTime);
  sink.Field("unscaledDeltaTime", t.unscaledDeltaTime);
  sink.Field("smoothDeltaTime", t.smoothDeltaTime);
  sink.Field("timeScale", t.timeScale);
  sink.Field("fixedTime", t.fixedTime);
  sink.Field("levelLoadGameTime", t.levelLoadGameTime);
  sink.Owner("#random");
  sink.Field("seed", engine.GetRandom().SeedValue());
  sink.Field("draws", engine.GetRandom().Draws());
  sink.Owner("#scene");
  sink.Field("name", engine.ActiveSceneName());
  sink.Field("index", engine.ActiveSceneIndex());
  sink.Owner("#store");
  // Held in a local for the whole loop, since items() only refers to the object it walks.
  const Json store = engine.Store().Contents();
  for (auto& [key, value] : store.items()) sink.Field(key, value);
  sink.Owner("#remote");
  for (auto& [key, value] : engine.GetServices().RemoteConfig().CurrentValues()) {
    const std::string& name = key;  // named outside the lambda: clang does not capture a structured binding
    std::visit([&sink, &name](const auto& v) { sink.Field(name, Json(v)); }, value);
  }
  sink.Owner("#shared");
  // Shared state that is not a JSON object has no field names to report, so "#shared" then gets no
  // fields.
  if (shared.is_object())
    for (auto& [key, value] : shared.items()) sink.Field(key, value);
  std::unordered_map<std::string, int> names;
  for (size_t i = 0; i < engine.RootCount(); ++i) {
    GameObject& root = *engine.Root(i);
    // Roots of the same name are numbered as siblings are in VisitObject.
    int n = ++names[root.Name()];
    VisitObject(root, n > 1 ? root.Name() + "[" + std::to_string(n) + "]" : root.Name(), sink);
  }
}

// Works out once per type how its components are compared and hashed. The offsets are measured on
// the first component seen and used for all others of that type, so a field with an address must
// lie at the same offset in each. Component entries point at the plan, so it has to stay where it
// is in plans_.
const StateHashCache::Plan& StateHashCache::PlanFor(const Component& c) {
  const TypeInfo& type = c.Type();
  auto [it, added] = plans_.try_emplace(&type);
  Plan& p = it->second;
  if (!added) return p;
  StateHasher name;
  name.AddWord(kField);
  name.AddString(type.name);
  p.name = name.Value();
  const auto* origin = reinterpret_cast<const unsigned char*>(&c);
  std::vector<Run> runs;
  // The enabled flag is in neither field list, so its bytes are added by hand; otherwise switching
  // a component on or off would go unnoticed.
  runs.push_back({static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(&c.enabled_) - origin),
                  static_cast<uint32_t>(sizeof c.enabled_)});
  // Fields are hashed grouped by kind, and within a kind the type's fields before its state. This
  // order is part of the hash: changing it changes the result.
  for (FieldKind kind : {FieldKind::InPlace, FieldKind::Block, FieldKind::Kept, FieldKind::Other})
    for (auto* list : {&type.fields, &type.state})
      for (auto& f : *list)
        if (f.kind == kind) p.hashed.push_back(&f);
  for (auto* list : {&type.fields, &type.state})
    for (auto& f : *list) {
      // Without an address a field's bytes cannot be compared in place. A Kept field is compared
      // with a typed copy instead; any other makes its component be hashed again on every Take.
      if (!f.address) {
        (f.kind == FieldKind::Kept ? p.kept : p.deep).push_back(&f);
        continue;
      }
      // Such a field also leads to memory outside the component, so its own bytes and the blocks
      // it reaches are both watched.
      if (f.reach) p.reaching.push_back(&f);
      runs.push_back({static_cast<uint32_t>(static_cast<const unsigned char*>(f.address(&c)) - origin),
                      static_cast<uint32_t>(f.size)});
    }
  // Fields next to each other (or a few bytes of padding apart) compare as one run: bytes
  // between fields that change only cost a hash taken again for nothing.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.offset < b.offset; });
  std::vector<Run> merged;
  for (const Run& r : runs) {
    // For example, a flag of 1 byte at 8 and a float of 4 at 16 merge, as 16 <= 8 + 1 + 8, into
    // one run at 8 of length 12.
    if (!merged.empty() && r.offset <= merged.back().offset + merged.back().length + 8) {
      Run& last = merged.back();
      // The larger end is kept because a run may lie wholly inside the one before it.
      last.length = std::max(last.offset + last.length, r.offset + r.length) - last.offset;
    } else {
      merged.push_back(r);
    }
  }
  // Each run as whole words, the last overlapping the one before; a run shorter than a word
  // takes the bytes before it (the component's own: its fields follow its virtual table).
  for (const Run& r : merged) {
    const uint32_t end = r.offset + r.length;
    const uint32_t first = r.length >= 8 ? r.offset : (end >= 8 ? end - 8 : 0);
    for (uint32_t at = first; at < end; at += 8) {
      // A run at 8 of length 20 ends at 28 and gives the words 8, 16 and 20, so nothing past its
      // end is read. A run at 24 of length 4 gives the single word 20.
      const uint32_t word = std::min(at, end >= 8 ? end - 8 : 0);
      if (p.words.empty() || p.words.back() != word) p.words.push_back(word);
    }
  }
  return p;
}

// Flattens the hierarchy into arrays, parents before children. Only the layout is set up: the kept
// values and hashes are filled in by Take, which must then treat every component and object as
// changed. The plans stay, as they depend on the types alone.
void StateHashCache::Rebuild(Engine& engine) {
  objects_.clear();
  places_.clear();
  components_.clear();
  scans_.clear();
  groups_.clear();
  values_.clear();
  blockWords_.clear();
  spareBlockWords_ = 0;
  reaching_.clear();
  kept_.clear();
  deep_.clear();
  changedComponents_.clear();
  changedObjects_.clear();
  auto add = [&](auto&& self, GameObject& o, uint32_t depth) -> void {
    const auto index = static_cast<uint32_t>(objects_.size());
    ObjectEntry entry{};
    entry.object = &o;
    entry.depth = depth;
    entry.firstComponent = static_cast<uint32_t>(components_.size());
    std::memset(&entry.record, 0, sizeof entry.record);
    entry.record.children = static_cast<uint32_t>(o.ChildCount());
    entry.record.components = static_cast<uint32_t>(o.ComponentCount());
    objects_.push_back(entry);
    places_.emplace_back(&o, index);
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
      Component* c = o.ComponentAt(i);
      const Plan& plan = PlanFor(*c);
      const auto at = static_cast<uint32_t>(components_.size());
      components_.push_back({c, &plan, index, false, 0, 0, 0, 0, 0});
      if (!plan.reaching.empty()) reaching_.push_back(at);
      for (const FieldInfo* f : plan.kept) kept_.push_back({at, f, nullptr});
      if (!plan.deep.empty()) deep_.push_back(at);
    }
    // Children come after the object's own components, which therefore lie side by side from
    // firstComponent on; RehashObject reads them that way.
    for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.Child(i), depth + 1);
  };
  for (size_t i = 0; i < engine.RootCount(); ++i) add(add, *engine.Root(i), 0);
  std::vector<uint32_t> order(components_.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Puts components of one type next to each other, so Take can compare a whole group with one
  // list of offsets. std::less is used because < on pointers to unrelated objects has no defined
  // order.
  std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    const ComponentEntry &x = components_[a], &y = components_[b];
    return x.plan != y.plan ? std::less<const Plan*>()(x.plan, y.plan)
                            : std::less<const Component*>()(x.component, y.component);
  });
  // Every component is hashed after a rebuild, which takes its words' values.
  for (uint32_t i : order) {
    ComponentEntry& ce = components_[i];
    if (groups_.empty() || groups_.back().plan != ce.plan)
      groups_.push_back({ce.plan, static_cast<uint32_t>(scans_.size()), 0});
    ++groups_.back().count;
    scans_.push_back({reinterpret_cast<const unsigned char*>(ce.component), i});
    // Values are laid out in scan order, which lets Take walk values_ with a single pointer across
    // all groups.
    ce.firstValue = static_cast<uint32_t>(values_.size());
    values_.resize(values_.size() + ce.plan->words.size());
  }
  // Sorted by address for the binary searches in Take and ObjectHash.
  std::sort(places_.begin(), places_.end());
  // Rounded up, so a last chunk that is only partly filled counts too.
  chunks_.assign((objects_.size() + kChunk - 1) / kChunk, 0);
  chunkChanged_.assign(chunks_.size(), true);
  roots_ = engine.RootCount();
  structure_ = engine.StructureVersion();
}

// Brings an object's record up to date and marks the object if anything differs. Returns false
// when its number of children or components is not the one recorded: the flat arrays no longer fit
// the hierarchy, and the caller has to rebuild.
bool StateHashCache::Look(uint32_t index, bool names) {
  ObjectEntry& e = objects_[index];
  const GameObject& o = *e.object;
  Record r;
  // The records are compared as bytes, so any padding between the members has to start out equal
  // as well.
  std::memset(&r, 0, sizeof r);
  r.position = o.LocalPosition();
  r.rotation = o.LocalRotation();
  r.scale = o.LocalScale();
  r.layer = o.Layer();
  // Bit 1 is the object's own switch, bit 2 whether it is active in the hierarchy: an object
  // switched on under an inactive parent has flags 1.
  r.flags = (o.ActiveSelf() ? 1u : 0u) | (o.ActiveInHierarchy() ? 2u : 0u);
  r.children = static_cast<uint32_t>(o.ChildCount());
  r.components = static_cast<uint32_t>(o.ComponentCount());
  if (r.children != e.record.children || r.components != e.record.components) return false;
  // Comparing bytes rather than values means a NaN that stays the same does not count as a change
  // each time.
  if (std::memcmp(&r, &e.record, sizeof r) != 0) {
    std::memcpy(&e.record, &r, sizeof r);
    ObjectChanged(index);
  }
  if (names) {
    // Name and tag are remembered as one hash, which spares keeping a copy of both strings per
    // object.
    StateHasher n;
    n.AddString(o.Name());
    n.AddString(o.Tag());
    if (n.Value() != e.names) {
      e.names = n.Value();
      ObjectChanged(index);
    }
  }
  return true;
}

// The dirty flag keeps an index from entering the list twice, however many checks find the
// component changed. Take clears it when it handles the entry.
void StateHashCache::ComponentChanged(uint32_t index) {
  ComponentEntry& ce = components_[index];
  if (ce.dirty) return;
  ce.dirty = true;
  changedComponents_.push_back(index);
}

void StateHashCache::ObjectChanged(uint32_t index) {
  ObjectEntry& e = objects_[index];
  if (e.dirty) return;
  e.dirty = true;
  changedObjects_.push_back(index);
}

// Hashes all of the component's fields from its live values, even if only one changed. The type's
// name goes in first, so equal fields in different types hash apart.
void StateHashCache::RehashComponent(ComponentEntry& ce) {
  const Component* c = ce.component;
  const Plan& p = *ce.plan;
  StateHasher v;
  v.AddWord(p.name);
  v.AddBool(c->Enabled());
  for (const FieldInfo* f : p.hashed) f->hash(c, v);
  ce.hash = v.Value();
}

// Remembers the component's present words and those of the blocks it reaches, for the next Take to
// compare with. It must run whenever a component was found changed, or the same difference would
// be found again each time.
void StateHashCache::KeepWords(uint32_t index) {
  ComponentEntry& ce = components_[index];
  const auto* live = reinterpret_cast<const unsigned char*>(ce.component);
  uint64_t* value = values_.data() + ce.firstValue;
  for (uint32_t at : ce.plan->words) *value++ = Load8(live + at);
  if (ce.plan->reaching.empty()) return;
  blocks_.clear();
  ReachedBlocks reached(blocks_);
  for (const FieldInfo* f : ce.plan->reaching) f->reach(ce.component, reached);
  uint32_t count = 0;
  // Must match the number of entries written below: a block of 20 bytes takes 3 words, at 0, 8 and
  // 12, and one of 3 bytes takes 1.
  for (const auto& b : blocks_) count += static_cast<uint32_t>(b.second >= 8 ? (b.second + 7) / 8 : 1);
  if (count > ce.blockCapacity) {
    // A run that grew moves to the end; the runs left behind are dropped once they are most of it.
    spareBlockWords_ += ce.blockCapacity;
    if (spareBlockWords_ > 4096 && spareBlockWords_ > blockWords_.size() / 2) {
      std::vector<BlockWord> packed;
      packed.reserve(blockWords_.size() - spareBlockWords_);
      for (uint32_t c : reaching_) {
        ComponentEntry& other = components_[c];
        // This component's old run has already been counted as spare and is written anew below, so
        // it is not carried over.
        if (c == index) continue;
        const auto first = static_cast<uint32_t>(packed.size());
        packed.insert(packed.end(), blockWords_.begin() + other.firstBlockWord,
                      blockWords_.begin() + other.firstBlockWord + other.blockWords);
        other.firstBlockWord = first;
        // Packing drops the unused room, so a run that grows afterwards has to move again.
        other.blockCapacity = other.blockWords;
      }
      blockWords_.swap(packed);
      spareBlockWords_ = 0;
    }
    ce.firstBlockWord = static_cast<uint32_t>(blockWords_.size());
    // A quarter more than needed, so small growth stays in place: 8 words get room for 10.
    ce.blockCapacity = count + count / 4;
    blockWords_.resize(ce.firstBlockWord + ce.blockCapacity);
  }
  // Taken only now, because the resize above may have moved the array.
  BlockWord* out = blockWords_.data() + ce.firstBlockWord;
  for (const auto& b : blocks_) {
    const auto* at = static_cast<const unsigned char*>(b.first);
    const auto size = static_cast<uint32_t>(b.second);
    if (size < 8) {
      *out++ = {at, LoadShort(at, size), size};
      continue;
    }
    // Whole words, the last overlapping the one before.
    for (uint32_t k = 0; k < size; k += 8) {
      const unsigned char* word = at + std::min(k, size - 8);
      *out++ = {word, Load8(word), 8};
    }
  }
  ce.blockWords = count;
}

// Combines the record, the names and the components' kept hashes, so Look and RehashComponent must
// have run first. Of the children only the number goes in: a change inside a child leaves its
// parent's hash alone. The depth, with that number, puts the shape of the hierarchy into the hash.
void StateHashCache::RehashObject(uint32_t index) {
  ObjectEntry& e = objects_[index];
  const Record& r = e.record;
  StateHasher h;
  h.AddWord(kOwner);
  h.AddWord(e.depth);
  h.AddWord(e.names);
  HashValue(h, r.position);
  HashValue(h, r.rotation);
  HashValue(h, r.scale);
  h.AddInt(r.layer);
  h.AddWord(r.flags);
  h.AddWord(r.children);
  h.AddWord(r.components);
  for (uint32_t i = 0; i < r.components; ++i) h.AddWord(components_[e.firstComponent + i].hash);
  e.hash = h.Value();
}

uint64_t StateHashCache::Take(Engine& engine, const SharedStateHash& shared) {
  StateHasher h;
  const Time& t = engine.GetTime();
  h.AddWord(t.frameCount);
  for (double d : {t.realTime, t.gameTime, t.deltaTime, t.unscaledDeltaTime, t.smoothDeltaTime, t.timeScale,
                   t.fixedTime, t.levelLoadGameTime})
    h.AddDouble(d);
  h.AddWord(engine.GetRandom().SeedValue());
  h.AddWord(engine.GetRandom().Draws());
  h.AddString(engine.ActiveSceneName());
  h.AddInt(engine.ActiveSceneIndex());
  SettingsStore& store = engine.Store();
  // Hashing the store's contents means walking all of its JSON, so the hash is kept until the
  // revision moves or the engine has another store.
  if (!built_ || &store != store_ || store.Revision() != storeRevision_) {
    StateHasher s;
    s.AddJson(store.Contents());
    storeHash_ = s.Value();
    store_ = &store;
    storeRevision_ = store.Revision();
  }
  h.AddWord(storeHash_);
  engine.GetServices().RemoteConfig().HashValues(h);
  if (shared) shared(h);

  // With watch_ off no list is asked for, and every object is looked at instead.
  edited_.clear();
  const bool listed = watch_ && engine.TakeEditedObjects(this, edited_);
  bool all = !built_ || engine.StructureVersion() != structure_ || engine.RootCount() != roots_;
  if (all) Rebuild(engine);
  // Every object's own values are looked at when the engine cannot say which were set, and when
  // activity may have moved under a parent; else only those it lists.
  bool every = all || !listed || engine.ActivationVersion() != activation_;
  // Runs a second time only after a rebuild, whose counts were just taken from the live objects
  // and so agree with what Look finds.
  for (;;) {
    bool current = true;
    if (every) {
      for (uint32_t i = 0; current && i < objects_.size(); ++i) current = Look(i, true);
    } else {
      for (const GameObject* o : edited_) {
        // Index 0 is the lowest there is, so the search lands on the object's entry whatever its
        // index. An edited object that is not in the arrays is passed over.
        auto it = std::lower_bound(places_.begin(), places_.end(), std::make_pair(o, uint32_t{0}));
        if (it != places_.end() && it->first == o && !(current = Look(it->second, true))) break;
      }
    }
    if (current) break;
    // The hierarchy changed without the structure version saying so: take it again.
    Rebuild(engine);
    all = every = true;
  }

  // The components' values: their own bytes, then the blocks those lead to, then typed copies.
  // The own words go by type: one branch per component, on all its words at once, and a word
  // loop as long for each of a type's components, so neither is mispredicted.
  if (!all) {
    // After a rebuild this is skipped, as values_ holds nothing from before to compare with.
    const uint64_t* was = values_.data();
    for (const Group& g : groups_) {
      const uint32_t* at = g.plan->words.data();
      const size_t n = g.plan->words.size();
      for (const Scan *s = scans_.data() + g.first, *end = s + g.count; s != end; ++s, was += n) {
        // Gathers the differing bits of all words; it stays 0 only if every word is the same.
        uint64_t differ = 0;
        for (size_t k = 0; k < n; ++k) differ |= Load8(s->at + at[k]) ^ was[k];
        if (__builtin_expect(differ != 0, 0)) ComponentChanged(s->component);
      }
    }
    // A component whose own bytes differ may have let go of its blocks: they are not read. Nor is
    // the rest of a run after a word that differs, as a block is listed after what leads to it.
    for (uint32_t c : reaching_) {
      const ComponentEntry& ce = components_[c];
      if (ce.dirty) continue;
      const BlockWord* w = blockWords_.data() + ce.firstBlockWord;
      for (uint32_t k = 0; k < ce.blockWords; ++k)
        if ((w[k].size == 8 ? Load8(w[k].at) : LoadShort(w[k].at, w[k].size)) != w[k].value) {
          ComponentChanged(c);
          break;
        }
    }
  }
  for (KeptEntry& ke : kept_) {
    const Component* c = components_[ke.component].component;
    // There is no copy before the first Take that follows a rebuild, so the field then counts as
    // changed and one is made.
    if (!all && ke.copy && ke.field->same(c, ke.copy.get())) continue;
    ke.field->keep(c, ke.copy);
    ComponentChanged(ke.component);
  }
  // Nothing cheaper can tell whether these changed. The comparison of hashes below still spares
  // their objects when they did not.
  for (uint32_t i : deep_) ComponentChanged(i);
  if (all) {
    // The list of changes holds every component: hashing in order keeps its cost linear.
    changedComponents_.clear();
    for (uint32_t i = 0; i < components_.size(); ++i) changedComponents_.push_back(i);
  }
  for (uint32_t i : changedComponents_) {
    KeepWords(i);
    ComponentEntry& ce = components_[i];
    ce.dirty = false;
    const uint64_t before = ce.hash;
    RehashComponent(ce);
    // Bytes may differ while the hash does not, as when only padding changed; the object then
    // keeps its hash.
    if (all || ce.hash != before) ObjectChanged(ce.object);
  }
  changedComponents_.clear();
  for (uint32_t i : changedObjects_) {
    objects_[i].dirty = false;
    RehashObject(i);
    // If kChunk were 4, object 9 would mark chunk 2, which covers objects 8 to 11.
    chunkChanged_[i / kChunk] = true;
  }
  changedObjects_.clear();
  StateHasher objects;
  objects.AddWord(objects_.size());
  for (size_t k = 0; k < chunks_.size(); ++k) {
    // An unchanged chunk gives its kept hash, so a single changed object costs one chunk's worth
    // of hashes plus one word per chunk.
    if (chunkChanged_[k]) {
      StateHasher chunk;
      for (size_t i = k * kChunk; i < std::min(objects_.size(), (k + 1) * kChunk); ++i) chunk.AddWord(objects_[i].hash);
      chunks_[k] = chunk.Value();
      chunkChanged_[k] = false;
    }
    objects.AddWord(chunks_[k]);
  }
  h.AddWord(objects.Value());
  activation_ = engine.ActivationVersion();
  built_ = true;
  return h.Value();
}

// Gives the hash from the last Take, not one of the object as it is now. For an object that was
// not in the scene then, or before any Take, it returns false and leaves out as it was.
bool StateHashCache::ObjectHash(const GameObject& object, uint64_t& out) const {
  auto it = std::lower_bound(places_.begin(), places_.end(), std::make_pair(&object, uint32_t{0}));
  if (!built_ || it == places_.end() || it->first != &object) return false;
  out = objects_[it->second].hash;
  return true;
}

// With check_ on, the state is hashed a second time from scratch and a difference throws. The
// shared callback then runs twice and must add the same words both times.
uint64_t StateHashCache::Hash(Engine& engine, const SharedStateHash& shared) {
  const uint64_t kept = Take(engine, shared);
  if (!check_) return kept;
  StateHashCache fresh;
  fresh.watch_ = false;
  const uint64_t scratch = fresh.Take(engine, shared);
  if (scratch == kept) return kept;
  // Stays so when the common objects all agree, for instance when the difference lies in the kept
  // store hash.
  std::string where = "no single object";
  for (size_t i = 0; i < objects_.size() && i < fresh.objects_.size(); ++i)
    if (objects_[i].hash != fresh.objects_[i].hash) {
      where = objects_[i].object->Path();
      break;
    }
  throw std::logic_error(
      fmt::format("frame {}: the state hash kept from frame to frame is {:016x}, from scratch "
                  "{:016x}; first object that differs: {}",
                  engine.GetTime().frameCount, kept, scratch, where));
}

// Hashes everything once and keeps nothing. To compare the result with one from
// StateHashCache::Hash, the callback given there must add the same shared JSON.
uint64_t HashState(Engine& engine, const Json& shared) {
  StateHashCache fresh;
  fresh.watch_ = false;
  return fresh.Take(engine, [&shared](StateHasher& h) { h.AddJson(shared); });
}

Json CaptureState(Engine& engine, const Json& shared) {
  JsonSink sink;
  VisitState(engine, shared, sink);
  // The move is spelled out because a member of a local is not moved by a plain return; the whole
  // capture would be copied.
  return std::move(sink.out);
}

}  // namespace hedgerow
