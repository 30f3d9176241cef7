/*
 * Converts JSON values to typed engine fields and back, hashes references, and invokes bindings. A
 * reader checks the JSON's kind and range, reports a mismatch through LoadContext::Fail, and
 * resolves names through the same context. The code after a check relies on Fail not returning.
 * PointerScope objects mark the key or index being read, so their lifetimes have to match the
 * nested value. A binding is checked against its target, component type and operation while
 * loading, then looked up again by name when invoked.
 */
#include "platform/engine/FieldTraits.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"

namespace hedgerow {

std::string ObjectPath(const GameObject* object) { return object ? object->Path() : ""; }

// Path and type name joined by a colon. ReadComponentRef splits at the last colon, so a path may
// contain colons but a type name must not if the text is to read back.
std::string ComponentPath(const Component* component) {
  if (!component) return "";
  return component->Object().Path() + ":" + component->Type().name;
}

void HashObjectRef(StateHasher& h, const GameObject* object) { h.AddWord(object ? object->Serial() : 0); }

void HashComponentRef(StateHasher& h, const Component* component) {
  if (!component) {
    h.AddWord(0);
    return;
  }
  const GameObject& owner = component->Object();
  h.AddWord(owner.Serial());
  // The index tells apart two components of the same type on one object. It also means that a
  // change in component order changes the hash.
  for (size_t i = 0; i < owner.ComponentCount(); ++i)
    if (owner.ComponentAt(i) == component) h.AddWord(i);
}

const TypeInfo& ComponentTypeOf(const Component* component) { return component->Type(); }

bool IsNull(const Json& j) { return j.is_null(); }

// Content numbers are read only within the range of the field, so a value never wraps or turns
// into an infinity that later arithmetic cannot handle.
int ReadInteger(const Json& j, LoadContext& c) {
  // A number written as 3.0 is stored as floating point and is refused here, even though its value
  // is whole.
  if (!j.is_number_integer()) c.Fail("expected an integer");
  // Unsigned values are compared as unsigned first: 18446744073709551615 read as int64_t would
  // become -1 and pass the range test. 3000000000 fails because it exceeds 2147483647.
  bool inRange = j.is_number_unsigned()
                     ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                     : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                           j.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!inRange) c.Fail("the integer " + j.dump() + " is out of range");
  return j.get<int>();
}

namespace {
float ReadFloat(const Json& j, LoadContext& c) {
  if (!j.is_number()) c.Fail("expected a number");
  double d = j.get<double>();
  // The negated comparison also rejects NaN, which a plain "greater than" test would let through.
  // 1e39 fails, since the largest float is about 3.4e38.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) c.Fail("the number " + j.dump() + " is out of range");
  return static_cast<float>(d);
}
}  // namespace

std::string ReadText(const Json& j, LoadContext& c, const char* expected) {
  if (!j.is_string()) c.Fail(expected);
  return j.get<std::string>();
}

size_t ReadListSize(const Json& j, LoadContext& c) {
  if (!j.is_array()) c.Fail("expected a list");
  return j.size();
}

// The index is not checked here, so i must be below the size that ReadListSize returned for the
// same j.
const Json& ListItem(const Json& j, size_t i) { return j[i]; }
void WriteNull(Json& out) { out = nullptr; }
void WriteBool(Json& out, bool v) { out = v; }
void WriteInt(Json& out, int v) { out = v; }
void WriteText(Json& out, const std::string& v) { out = v; }
// An empty list is written as [], not null, because ReadListSize accepts only an array.
void WriteEmptyList(Json& out) { out = Json::array(); }

// The returned reference lasts only until the next append, which may move the items. Fill each
// item before adding another, as the vector writer does.
Json& AppendItem(Json& list) {
  list.push_back(nullptr);
  return list.back();
}

void FieldTraits<bool>::Read(bool& v, const Json& j, LoadContext& c) {
  if (!j.is_boolean()) c.Fail("expected true or false");
  v = j.get<bool>();
}

void FieldTraits<float>::Read(float& v, const Json& j, LoadContext& c) { v = ReadFloat(j, c); }

void FieldTraits<float>::Write(const float& v, Json& out) { out = v; }

void FieldTraits<double>::Read(double& v, const Json& j, LoadContext& c) {
  // No range check is needed as in ReadFloat, because the value is not narrowed.
  if (!j.is_number()) c.Fail("expected a number");
  v = j.get<double>();
}

void FieldTraits<double>::Write(const double& v, Json& out) { out = v; }

void WriteFloats(const float* v, int n, Json& out) {
  out = Json::array();
  for (int i = 0; i < n; ++i) out.push_back(v[i]);
}

Component* ReadComponentRef(const Json& j, LoadContext& c, std::string* written) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) c.Fail("expected a component reference \"@path:Type\"");
  std::string s = j.get<std::string>();
  // For "@Yard/Gate:Door" the colon is at index 10, so the path is the 9 characters "Yard/Gate"
  // and the type is "Door".
  auto colon = s.rfind(':');
  if (s.empty() || s[0] != '@' || colon == std::string::npos)
    c.Fail("expected a component reference \"@path:Type\", got \"" + s + "\"");
  Component* comp = c.ResolveComponent(s.substr(1, colon - 1), s.substr(colon + 1));
  // Set only once the reference has resolved; a null reference leaves it untouched. The typed
  // reader quotes this text when the component is of the wrong type.
  if (written) *written = s;
  return comp;
}

void WriteComponentRef(const Component* component, Json& out) {
  if (!component)
    out = nullptr;
  else
    out = std::string("@").append(ComponentPath(component));
}

// Needs room for n consecutive floats at out. Values are stored as they are read, so a failure at
// a later item leaves the earlier ones already changed.
void ReadFloats(float* out, int n, const Json& j, LoadContext& c) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) c.Fail("expected a list of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) {
    if (!j[i].is_number()) c.Fail("expected a list of " + std::to_string(n) + " numbers");
    // Opened after the kind check, so a non-number is reported against the whole list, while an
    // out-of-range number is reported at its own index.
    PointerScope at(c, std::to_string(i));
    out[i] = ReadFloat(j[i], c);
  }
}

void FieldTraits<Color>::Read(Color& v, const Json& j, LoadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Exactly two hex digits per channel: no signs, spaces or prefixes.
    auto hex = [](char ch) {
      if (ch >= '0' && ch <= '9') return ch - '0';
      if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
      return -1;
    };
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // Stops at the first bad digit. Once this passes, the channel arithmetic below never sees the
    // -1 that marks a bad digit.
    for (size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
    if (!ok) c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    // Two digits give 0 to 255, scaled to 0..1. In "#ff8000" red is 15 * 16 + 15 = 255, giving
    // 1.0, green is 128 / 255, about 0.5, and blue is 0. Position 7 is read only for the
    // nine-character form; otherwise alpha is 1.
    auto channel = [&](size_t at) { return (hex(s[at]) * 16 + hex(s[at + 1])) / 255.0f; };
    v = Color{channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (j.is_array() && j.size() == 3) {
    Vec3 rgb;
    ReadFloats(&rgb.x, 3, j, c);
    v = Color{rgb.x, rgb.y, rgb.z, 1.0f};
    return;
  }
  // Any other shape ends up here, so a list of the wrong length, or a value that is no list, fails
  // with the message asking for 4 numbers.
  Vec4 rgba;
  ReadFloats(&rgba.x, 4, j, c);
  v = Color{rgba.x, rgba.y, rgba.z, rgba.w};
}

void FieldTraits<Ref<GameObject>>::Read(Ref<GameObject>& v, const Json& j, LoadContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) c.Fail("expected an object reference \"@path\"");
  std::string s = j.get<std::string>();
  if (s.empty() || s[0] != '@') c.Fail("expected an object reference \"@path\", got \"" + s + "\"");
  v = c.ResolveObject(s.substr(1));
}

void FieldTraits<Ref<GameObject>>::Write(const Ref<GameObject>& v, Json& out) {
  if (!v)
    out = nullptr;
  else
    out = std::string("@").append(ObjectPath(v.Get()));
}

void FieldTraits<TemplateRef>::Read(TemplateRef& v, const Json& j, LoadContext& c) {
  if (j.is_null()) {
    v = {};
    return;
  }
  const std::string prefix = "template:";
  // The kind is tested first, because get<std::string> on a non-string would raise the JSON
  // library's own error. Searching from position 0 only makes this a "starts with" test.
  if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0)
    c.Fail("expected a template reference \"template:Name\"");
  std::string name = j.get<std::string>().substr(prefix.size());
  c.CheckTemplate(name);
  v.name = name;
}

// The operation's declared kind decides how the JSON is read, not the JSON's own type: 3 is
// accepted for a Float operation, but 3.0 is refused for an Int one.
static Arg ReadArgument(const OpInfo& op, const Json& j, LoadContext& c) {
  PointerScope scope(c, "argument");
  switch (op.kind) {
    case ArgKind::None:
      c.Fail("operation \"" + op.name + "\" takes no argument");
    case ArgKind::Int:
      if (!j.is_number_integer()) c.Fail("operation \"" + op.name + "\" takes an integer");
      return Arg::Int(ReadInteger(j, c));
    case ArgKind::Bool:
      if (!j.is_boolean()) c.Fail("operation \"" + op.name + "\" takes true or false");
      return Arg::Bool(j.get<bool>());
    case ArgKind::Float:
      if (!j.is_number()) c.Fail("operation \"" + op.name + "\" takes a number");
      return Arg::Float(ReadFloat(j, c));
    case ArgKind::String:
      if (!j.is_string()) c.Fail("operation \"" + op.name + "\" takes a string");
      return Arg::String(j.get<std::string>());
    case ArgKind::Object: {
      Ref<GameObject> o;
      FieldTraits<Ref<GameObject>>::Read(o, j, c);
      return Arg::Object(o.Get());
    }
    case ArgKind::Component: {
      if (!j.is_string()) c.Fail("operation \"" + op.name + "\" takes a component \"@path:Type\"");
      std::string s = j.get<std::string>();
      auto colon = s.rfind(':');
      if (s.empty() || s[0] != '@' || colon == std::string::npos)
        c.Fail("expected a component reference \"@path:Type\", got \"" + s + "\"");
      Component* comp = c.ResolveComponent(s.substr(1, colon - 1), s.substr(colon + 1));
      // The type check applies only when the operation names an argument type that has an instance
      // test; otherwise any resolved component is accepted.
      if (op.argType && op.argType->isInstance && !op.argType->isInstance(comp))
        c.Fail("\"" + s + "\" is not a " + op.argType->name);
      return Arg::Of(comp);
    }
  }
  return {};
}

// The steps depend on each other: the target must exist before its component is looked up, the
// type before its operation, and the operation before the argument can be read. Everything is
// gathered in a local binding, so a failure leaves v as it was.
void FieldTraits<Binding>::Read(Binding& v, const Json& j, LoadContext& c) {
  if (!j.is_object()) c.Fail("expected a binding {\"target\", \"component\", \"operation\", \"argument\"}");
  for (auto& [key, value] : j.items())
    if (key != "target" && key != "component" && key != "operation" && key != "argument") {
      PointerScope scope(c, key);
      c.Fail("unknown binding key \"" + key + "\"");
    }
  Binding b;
  {
    PointerScope scope(c, "target");
    // Tested before indexing, since a const JSON object must not be indexed with a missing key.
    if (!j.contains("target")) c.Fail("a binding needs a target");
    FieldTraits<Ref<GameObject>>::Read(b.target, j["target"], c);
    // The object reader accepts null as "none", so an explicit null target has to be refused
    // separately.
    if (!b.target) c.Fail("a binding needs a target");
  }
  const TypeInfo* type = nullptr;
  {
    PointerScope scope(c, "component");
    if (!j.contains("component") || !j["component"].is_string()) c.Fail("a binding needs a component type");
    b.component = j["component"].get<std::string>();
    type = c.FindType(b.component);
    if (!type) c.Fail("unknown component type \"" + b.component + "\"");
    if (!b.target->GetComponent(*type)) c.Fail("object \"" + b.target->Path() + "\" has no " + b.component);
  }
  const OpInfo* op = nullptr;
  {
    PointerScope scope(c, "operation");
    if (!j.contains("operation") || !j["operation"].is_string()) c.Fail("a binding needs an operation");
    b.operation = j["operation"].get<std::string>();
    op = type->FindOp(b.operation);
    if (!op) c.Fail(b.component + " has no operation \"" + b.operation + "\"");
  }
  // A null argument counts as absent, which leaves Invoke free to pass on the signal's value.
  if (j.contains("argument") && !j["argument"].is_null()) b.argument = ReadArgument(*op, j["argument"], c);
  v = std::move(b);
}

void FieldTraits<Binding>::Write(const Binding& v, Json& out) {
  out = Json::object();
  FieldTraits<Ref<GameObject>>::Write(v.target, out["target"]);
  out["component"] = v.component;
  out["operation"] = v.operation;
  switch (v.argument.kind) {
    case ArgKind::None:
      break;
    case ArgKind::Int:
      out["argument"] = v.argument.i;
      break;
    case ArgKind::Bool:
      out["argument"] = v.argument.b;
      break;
    case ArgKind::Float:
      out["argument"] = v.argument.f;
      break;
    case ArgKind::String:
      out["argument"] = v.argument.s;
      break;
    case ArgKind::Object:
    case ArgKind::Component:
      out["argument"] = v.argument.ToString();
      break;
  }
}

bool Binding::Invoke() const { return Invoke(Arg{}); }

// Looks up the type and component by name on each call, so a component missing since loading gives
// a warning and false. A target that is gone or being destroyed returns false without a log entry.
bool Binding::Invoke(const Arg& dynamicArgument) const {
  GameObject* t = target.Get();
  if (!t || t->Destroying()) return false;
  Engine& engine = t->GetEngine();
  const TypeInfo* type = engine.Types().Find(component);
  Component* c = type ? t->GetComponent(*type) : nullptr;
  if (!c) {
    engine.GetLog().Warning("Binding skipped: \"" + t->Path() + "\" has no " + component);
    return false;
  }
  // A fixed argument from the content wins over the value the signal carries.
  if (argument.kind != ArgKind::None) return c->CallOperation(operation, argument);
  // A signal's own value goes only to an operation that takes one.
  const OpInfo* op = type->FindOp(operation);
  // If the operation is not found, the name and the signal's value still go to CallOperation,
  // whose result is returned.
  return c->CallOperation(operation, op && op->kind == ArgKind::None ? Arg{} : dynamicArgument);
}

// The owner must point to an object of the described type, as the field readers receive it
// untyped. Fields the JSON does not mention keep their current values, and an unknown key fails.
// Fields read before a failure stay changed.
void ReadStructFields(const TypeInfo& type, void* owner, const Json& j, LoadContext& c) {
  if (!j.is_object()) c.Fail("expected an object of " + type.name + " fields");
  for (auto& [key, value] : j.items()) {
    PointerScope scope(c, key);
    const FieldInfo* f = type.FindField(key);
    if (!f) c.Fail(type.name + " has no field \"" + key + "\"");
    f->read(owner, value, c);
  }
}

void WriteStructFields(const TypeInfo& type, const void* owner, Json& out) {
  out = Json::object();
  // Indexing by name creates the entry that the field's writer then fills, so fields holding
  // default values are written too.
  for (auto& f : type.fields) f.write(owner, out[f.name]);
}

}  // namespace hedgerow
