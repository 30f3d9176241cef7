#include "platform/engine/StateHash.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/engine/Engine.h"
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
  void Field(std::string_view field, const Json& value) override { (*current)[std::string(field)] = Finite(value); }
  static Json Finite(const Json& v) {
    if (v.is_number_float()) return Canonical(v.get<double>());
    if (v.is_array() || v.is_object()) {
      Json copy = v;
      for (auto& e : copy) e = Finite(e);
      return copy;
    }
    return v;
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
    for (auto& f : type.fields) {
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
    std::string childPath = path + "/" + child.Name();
    if (n > 1) childPath += "[" + std::to_string(n) + "]";
    VisitObject(child, childPath, sink);
  }
}

// The same values as VisitObject gives a sink, straight into the hash: no paths, no JSON.
void HashObject(const GameObject& o, StateHasher& h) {
  h.AddWord(kOwner);
  h.AddString(o.Name());
  h.AddBool(o.ActiveSelf());
  h.AddBool(o.ActiveInHierarchy());
  h.AddString(o.Tag());
  h.AddInt(o.Layer());
  HashValue(h, o.LocalPosition());
  HashValue(h, o.LocalRotation());
  HashValue(h, o.LocalScale());
  h.AddWord(o.ComponentCount());
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    const Component& c = *o.ComponentAt(i);
    const TypeInfo& type = c.Type();
    h.AddWord(kField);
    h.AddString(type.name);
    h.AddBool(c.Enabled());
    for (auto& f : type.fields) f.hash(&c, h);
  }
  h.AddWord(o.ChildCount());
  for (size_t i = 0; i < o.ChildCount(); ++i) HashObject(*o.Child(i), h);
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

uint64_t HashState(Engine& engine, const Json& shared) {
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
  h.AddJson(engine.Store().Contents());
  h.AddJson(shared);
  h.AddWord(engine.RootCount());
  for (size_t i = 0; i < engine.RootCount(); ++i) HashObject(*engine.Root(i), h);
  return h.Value();
}

Json CaptureState(Engine& engine, const Json& shared) {
  JsonSink sink;
  VisitState(engine, shared, sink);
  return std::move(sink.out);
}

}  // namespace hedgerow
