#include "platform/engine/StateHash.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <variant>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

namespace {

uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

// Tags keep values of different kinds apart ("1" the string, 1 the number, true).
enum Tag : uint64_t { kNull = 0xA0, kBool, kInt, kFloat, kString, kArray, kObject, kOwner, kField };

Json Canonical(double d) {
  if (!std::isfinite(d)) return nullptr;
  return d;
}

Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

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

void VisitObject(GameObject& o, const std::string& path, StateSink& sink) {
  sink.Owner(path);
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
  std::unordered_map<std::string, int> names;
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    GameObject& child = *o.Child(i);
    int n = ++names[child.Name()];
    std::string childPath = path;
    childPath += '/';
    childPath += child.Name();
    if (n > 1) childPath += "[" + std::to_string(n) + "]";
    VisitObject(child, childPath, sink);
  }
}

}  // namespace

void StateHasher::AddDouble(double d) {
  if (d == 0.0) d = 0.0;  // -0 hashes as 0
  uint64_t bits = std::isnan(d) ? 0x7FF8000000000000ull : std::bit_cast<uint64_t>(d);
  AddWord(bits);
}

void StateHasher::AddFloat(float f) {
  if (f == 0.0f) f = 0.0f;
  AddWord(std::isnan(f) ? 0x7FC00000u : std::bit_cast<uint32_t>(f));
}

void StateHasher::AddString(std::string_view s) {
  AddWord(s.size());
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    AddWord(word);
  }
  uint64_t tail = 0;
  for (int shift = 0; i < s.size(); ++i, shift += 8)
    tail |= static_cast<uint64_t>(static_cast<unsigned char>(s[i])) << shift;
  if (s.size() % 8) AddWord(tail);
}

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

void HashWritten(StateHasher& h, const std::function<void(Json&)>& write) {
  Json value;
  write(value);
  h.AddJson(value);
}

uint64_t StateHasher::Value() const { return Mix(h_); }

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
  const Json store = engine.Store().Contents();
  for (auto& [key, value] : store.items()) sink.Field(key, value);
  sink.Owner("#remote");
  for (auto& [key, value] : engine.GetServices().RemoteConfig().CurrentValues()) {
    const std::string& name = key;  // named outside the lambda: clang does not capture a structured binding
    std::visit([&sink, &name](const auto& v) { sink.Field(name, Json(v)); }, value);
  }
  sink.Owner("#shared");
  if (shared.is_object())
    for (auto& [key, value] : shared.items()) sink.Field(key, value);
  std::unordered_map<std::string, int> names;
  for (size_t i = 0; i < engine.RootCount(); ++i) {
    GameObject& root = *engine.Root(i);
    int n = ++names[root.Name()];
    VisitObject(root, n > 1 ? root.Name() + "[" + std::to_string(n) + "]" : root.Name(), sink);
  }
}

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
  size_t begin = SIZE_MAX, end = 0;
  for (auto* list : {&type.fields, &type.state})
    for (auto& f : *list) {
      if (!f.address) {
        (f.bytes ? p.blocks : f.keep ? p.kept : p.deep).push_back(&f);
        continue;
      }
      p.inPlace.push_back(&f);
      size_t at = static_cast<size_t>(static_cast<const unsigned char*>(f.address(&c)) - origin);
      begin = std::min(begin, at);
      end = std::max(end, at + f.size);
    }
  if (end > 0) {
    p.begin = static_cast<uint32_t>(begin);
    p.end = static_cast<uint32_t>(end);
  }
  return p;
}

void StateHashCache::Rebuild(Engine& engine) {
  objects_.clear();
  components_.clear();
  shadow_.clear();
  blocks_.clear();
  kept_.clear();
  auto add = [&](auto&& self, GameObject& o, uint32_t depth) -> void {
    ObjectEntry entry{};
    entry.object = &o;
    entry.depth = depth;
    entry.firstComponent = static_cast<uint32_t>(components_.size());
    std::memset(&entry.record, 0, sizeof entry.record);
    entry.record.children = static_cast<uint32_t>(o.ChildCount());
    entry.record.components = static_cast<uint32_t>(o.ComponentCount());
    objects_.push_back(entry);
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
      Component* c = o.ComponentAt(i);
      const Plan& plan = PlanFor(*c);
      components_.push_back({c, &plan, static_cast<uint32_t>(shadow_.size()), static_cast<uint32_t>(blocks_.size()),
                             static_cast<uint32_t>(kept_.size()), false, 0, 0, 0, 0});
      shadow_.resize(shadow_.size() + (plan.end - plan.begin));
      blocks_.resize(blocks_.size() + plan.blocks.size());
      kept_.resize(kept_.size() + plan.kept.size());
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.Child(i), depth + 1);
  };
  for (size_t i = 0; i < engine.RootCount(); ++i) add(add, *engine.Root(i), 0);
  roots_ = engine.RootCount();
  structure_ = engine.StructureVersion();
}

// Brings one object's hash up to date; false when its children or components are not the ones
// the list was built with.
bool StateHashCache::Update(ObjectEntry& e, bool all, bool names) {
  const GameObject& o = *e.object;
  Record r;
  std::memset(&r, 0, sizeof r);
  r.position = o.LocalPosition();
  r.rotation = o.LocalRotation();
  r.scale = o.LocalScale();
  r.layer = o.Layer();
  r.flags = (o.ActiveSelf() ? 1u : 0u) | (o.ActiveInHierarchy() ? 2u : 0u);
  r.children = static_cast<uint32_t>(o.ChildCount());
  r.components = static_cast<uint32_t>(o.ComponentCount());
  if (r.children != e.record.children || r.components != e.record.components) return false;
  bool changed = all;
  if (std::memcmp(&r, &e.record, sizeof r) != 0) {
    std::memcpy(&e.record, &r, sizeof r);
    changed = true;
  }
  if (names) {
    StateHasher n;
    n.AddString(o.Name());
    n.AddString(o.Tag());
    if (n.Value() != e.names) {
      e.names = n.Value();
      changed = true;
    }
  }
  for (uint32_t i = 0; i < r.components; ++i) {
    ComponentEntry& ce = components_[e.firstComponent + i];
    const Component* c = ce.component;
    const Plan& p = *ce.plan;
    // One group of the component's fields hashed again; the entry changes when its hash does.
    auto rehash = [&](const auto& fields, uint64_t& hash) {
      StateHasher v;
      for (const FieldInfo* f : fields) f->hash(c, v);
      if (all || v.Value() != hash) {
        hash = v.Value();
        changed = true;
      }
    };
    if (c->Enabled() != ce.enabled || all) {
      ce.enabled = c->Enabled();
      changed = true;
    }
    if (const uint32_t length = p.end - p.begin) {
      const unsigned char* live = reinterpret_cast<const unsigned char*>(c) + p.begin;
      unsigned char* copy = shadow_.data() + ce.shadow;
      if (all || std::memcmp(live, copy, length) != 0) {
        std::memcpy(copy, live, length);
        rehash(p.inPlace, ce.inPlace);
      }
    }
    if (!p.blocks.empty()) {
      bool differ = all;
      for (size_t k = 0; k < p.blocks.size(); ++k) {
        const std::string_view now = p.blocks[k]->bytes(c);
        std::string& copy = blocks_[ce.firstBlock + k];
        if (differ || now.size() != copy.size() ||
            (!now.empty() && std::memcmp(now.data(), copy.data(), now.size()) != 0)) {
          copy.assign(now);
          differ = true;
        }
      }
      if (differ) rehash(p.blocks, ce.blocks);
    }
    if (!p.kept.empty()) {
      bool differ = all;
      for (size_t k = 0; k < p.kept.size(); ++k) {
        std::shared_ptr<void>& copy = kept_[ce.firstKept + k];
        if (differ || !copy || !p.kept[k]->same(c, copy.get())) {
          p.kept[k]->keep(c, copy);
          differ = true;
        }
      }
      if (differ) rehash(p.kept, ce.kept);
    }
    if (!p.deep.empty()) rehash(p.deep, ce.deep);
  }
  if (!changed) return true;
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
  for (uint32_t i = 0; i < r.components; ++i) {
    const ComponentEntry& ce = components_[e.firstComponent + i];
    h.AddWord(ce.plan->name);
    h.AddBool(ce.enabled);
    h.AddWord(ce.inPlace);
    h.AddWord(ce.blocks);
    h.AddWord(ce.kept);
    h.AddWord(ce.deep);
  }
  e.hash = h.Value();
  return true;
}

uint64_t StateHashCache::Hash(Engine& engine, const SharedStateHash& shared) {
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

  bool all = !built_ || engine.StructureVersion() != structure_ || engine.RootCount() != roots_;
  if (all) Rebuild(engine);
  bool names = all || engine.ActivationVersion() != activation_;
  for (;;) {
    StateHasher objects;
    objects.AddWord(objects_.size());
    bool current = true;
    for (size_t i = 0; i < objects_.size(); ++i) {
      ObjectEntry& o = objects_[i];
      if (!(current = Update(o, all, names))) break;
      objects.AddWord(o.hash);
    }
    if (current) {
      h.AddWord(objects.Value());
      break;
    }
    // The hierarchy changed without the structure version saying so: take it again.
    Rebuild(engine);
    all = names = true;
  }
  activation_ = engine.ActivationVersion();
  built_ = true;
  return h.Value();
}

uint64_t HashState(Engine& engine, const Json& shared) {
  StateHashCache fresh;
  return fresh.Hash(engine, [&shared](StateHasher& h) { h.AddJson(shared); });
}

Json CaptureState(Engine& engine, const Json& shared) {
  JsonSink sink;
  VisitState(engine, shared, sink);
  return std::move(sink.out);
}

}  // namespace hedgerow
