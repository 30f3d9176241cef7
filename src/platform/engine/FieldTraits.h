#pragma once
// Field types that content files can set. Included by Component.h.
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace hedgerow {

std::string ObjectPath(const GameObject* object);
// What a reference adds to a state hash: its target's creation number (and the component's place
// on it), the same in every run of the same inputs; 0 for none.
void HashObjectRef(StateHasher& h, const GameObject* object);
void HashComponentRef(StateHasher& h, const Component* component);
std::string ComponentPath(const Component* component);
const TypeInfo& ComponentTypeOf(const Component* component);

// A template named in content ("template:Soldier"); spawned with Engine::Instantiate.
struct TemplateRef {
  std::string name;
  bool Empty() const { return name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

// A button or event binding: which operation of which component of which object, with what argument.
struct Binding {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  Arg argument;

  // Calls the operation; a target destroyed since is skipped. Returns whether the call happened.
  bool Invoke() const;
  // Called on a signal that carries its own value (a toggle's state, a slider's value) when the
  // binding names no fixed argument.
  bool Invoke(const Arg& dynamicArgument) const;
};

// Small readers and writers for the field types below and for those other headers declare, so
// that none of them needs the whole JSON library. Each reader fails with the usual message.
bool IsNull(const Json& j);
int ReadInteger(const Json& j, LoadContext& c);
std::string ReadText(const Json& j, LoadContext& c, const char* expected);
size_t ReadListSize(const Json& j, LoadContext& c);  // fails unless j is a list
const Json& ListItem(const Json& j, size_t i);
void WriteNull(Json& out);
void WriteBool(Json& out, bool v);
void WriteInt(Json& out, int v);
void WriteText(Json& out, const std::string& v);
void WriteEmptyList(Json& out);
Json& AppendItem(Json& list);  // a new null item at the end of a list

template <>
struct FieldTraits<bool> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "bool"; }
  static void Read(bool& v, const Json& j, LoadContext& c);
  static void Write(const bool& v, Json& out) { WriteBool(out, v); }
  static void Hash(StateHasher& h, const bool& v) { h.AddBool(v); }
};

template <>
struct FieldTraits<int> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "int"; }
  static void Read(int& v, const Json& j, LoadContext& c) { v = ReadInteger(j, c); }
  static void Write(const int& v, Json& out) { WriteInt(out, v); }
  static void Hash(StateHasher& h, const int& v) { h.AddInt(v); }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "enum"; }
  static void Read(E& v, const Json& j, LoadContext& c) { v = static_cast<E>(ReadInteger(j, c)); }
  static void Write(const E& v, Json& out) { WriteInt(out, static_cast<int>(v)); }
  static void Hash(StateHasher& h, const E& v) { h.AddInt(static_cast<int64_t>(v)); }
};

template <>
struct FieldTraits<float> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "float"; }
  static void Read(float& v, const Json& j, LoadContext& c);
  static void Write(const float& v, Json& out);
  static void Hash(StateHasher& h, const float& v) { h.AddFloat(v); }
};

template <>
struct FieldTraits<double> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "double"; }
  static void Read(double& v, const Json& j, LoadContext& c);
  static void Write(const double& v, Json& out);
  static void Hash(StateHasher& h, const double& v) { h.AddDouble(v); }
};

template <>
struct FieldTraits<std::string> {
  static const char* Name() { return "string"; }
  static void Read(std::string& v, const Json& j, LoadContext& c) { v = ReadText(j, c, "expected a string"); }
  static void Write(const std::string& v, Json& out) { WriteText(out, v); }
  static void Hash(StateHasher& h, const std::string& v) { h.AddString(v); }
  static std::string_view Bytes(const std::string& v) { return v; }
  static bool Same(const std::string& a, const std::string& b) { return a == b; }
};

void ReadFloats(float* out, int n, const Json& j, LoadContext& c);
void WriteFloats(const float* v, int n, Json& out);

template <>
struct FieldTraits<Vec2> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "vec2"; }
  static void Read(Vec2& v, const Json& j, LoadContext& c) { ReadFloats(&v.x, 2, j, c); }
  static void Write(const Vec2& v, Json& out) { WriteFloats(&v.x, 2, out); }
  static void Hash(StateHasher& h, const Vec2& v) {
    h.AddFloat(v.x);
    h.AddFloat(v.y);
  }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "vec3"; }
  static void Read(Vec3& v, const Json& j, LoadContext& c) { ReadFloats(&v.x, 3, j, c); }
  static void Write(const Vec3& v, Json& out) { WriteFloats(&v.x, 3, out); }
  static void Hash(StateHasher& h, const Vec3& v) {
    h.AddFloat(v.x);
    h.AddFloat(v.y);
    h.AddFloat(v.z);
  }
};

template <>
struct FieldTraits<Vec4> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "vec4"; }
  static void Read(Vec4& v, const Json& j, LoadContext& c) { ReadFloats(&v.x, 4, j, c); }
  static void Write(const Vec4& v, Json& out) { WriteFloats(&v.x, 4, out); }
  static void Hash(StateHasher& h, const Vec4& v) {
    for (int i = 0; i < 4; ++i) h.AddFloat(v[i]);
  }
};

// Written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "rotation"; }
  static void Read(Quat& v, const Json& j, LoadContext& c) {
    Vec3 e;
    ReadFloats(&e.x, 3, j, c);
    v = QuatFromEuler(e);
  }
  static void Write(const Quat& v, Json& out) { FieldTraits<Vec3>::Write(EulerFromQuat(v), out); }
  static void Hash(StateHasher& h, const Quat& v) {
    for (int i = 0; i < 4; ++i) h.AddFloat(v[i]);
  }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "color"; }
  static void Read(Color& v, const Json& j, LoadContext& c);
  static void Write(const Color& v, Json& out) { WriteFloats(&v.r, 4, out); }
  static void Hash(StateHasher& h, const Color& v) {
    h.AddFloat(v.r);
    h.AddFloat(v.g);
    h.AddFloat(v.b);
    h.AddFloat(v.a);
  }
};

// "@path/from/root" (or null for none).
template <>
struct FieldTraits<Ref<GameObject>> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "object"; }
  static void Read(Ref<GameObject>& v, const Json& j, LoadContext& c);
  static void Write(const Ref<GameObject>& v, Json& out);
  static void Hash(StateHasher& h, const Ref<GameObject>& v) { HashObjectRef(h, v.Get()); }
};

// "@path:Type" resolved in the file being read; null reads as none.
Component* ReadComponentRef(const Json& j, LoadContext& c, std::string* written);
void WriteComponentRef(const Component* component, Json& out);

// "@path/from/root:Type" (or null for none).
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr bool kInPlace = true;
  static const char* Name() { return "component"; }
  static void Read(Ref<T>& v, const Json& j, LoadContext& c) {
    std::string written;
    Component* comp = ReadComponentRef(j, c, &written);
    if (!comp) {
      v = nullptr;
      return;
    }
    T* typed = dynamic_cast<T*>(comp);
    if (!typed) c.Fail("\"" + written + "\" is not a " + TypeOf<T>().name);
    v = typed;
  }
  static void Write(const Ref<T>& v, Json& out) { WriteComponentRef(v.Get(), out); }
  static void Hash(StateHasher& h, const Ref<T>& v) { HashComponentRef(h, v.Get()); }
};

template <>
struct FieldTraits<TemplateRef> {
  static const char* Name() { return "template"; }
  static void Read(TemplateRef& v, const Json& j, LoadContext& c);
  static void Write(const TemplateRef& v, Json& out) {
    if (v.Empty())
      WriteNull(out);
    else
      WriteText(out, "template:" + v.name);
  }
  static void Hash(StateHasher& h, const TemplateRef& v) { h.AddString(v.name); }
  static std::string_view Bytes(const TemplateRef& v) { return v.name; }
  static bool Same(const TemplateRef& a, const TemplateRef& b) { return a.name == b.name; }
};

// {"target": "@path", "component": "Type", "operation": "Name", "argument": value}
template <>
struct FieldTraits<Binding> {
  static const char* Name() { return "binding"; }
  static void Read(Binding& v, const Json& j, LoadContext& c);
  static void Write(const Binding& v, Json& out);
  static void Hash(StateHasher& h, const Binding& v) {
    HashObjectRef(h, v.target.Get());
    h.AddString(v.component);
    h.AddString(v.operation);
    const Arg& a = v.argument;
    h.AddInt(static_cast<int64_t>(a.kind));
    h.AddInt(a.i);
    h.AddBool(a.b);
    h.AddFloat(a.f);
    h.AddString(a.s);
    HashObjectRef(h, a.object.Get());
    HashComponentRef(h, a.component.Get());
  }
  static bool Reaches() { return true; }
  static void Reach(ReachedBlocks& r, const Binding& v) {
    ReachValue(r, v.component);
    ReachValue(r, v.operation);
    ReachValue(r, v.argument.s);
  }
  static bool Same(const Binding& x, const Binding& y) {
    const Arg &a = x.argument, &b = y.argument;
    return SameValue(x.target, y.target) && x.component == y.component && x.operation == y.operation &&
           a.kind == b.kind && a.i == b.i && a.b == b.b && SameValue(a.f, b.f) && a.s == b.s &&
           SameValue(a.object, b.object) && SameValue(a.component, b.component);
  }
};

template <class X, class A>
struct FieldTraits<std::vector<X, A>> {
  static std::string NameString() { return std::string("list of ") + FieldTraits<X>::Name(); }
  static const char* Name() {
    static const std::string n = NameString();
    return n.c_str();
  }
  static void Read(std::vector<X, A>& v, const Json& j, LoadContext& c) {
    std::vector<X, A> out(ReadListSize(j, c));
    for (size_t i = 0; i < out.size(); ++i) {
      PointerScope scope(c, std::to_string(i));
      FieldTraits<X>::Read(out[i], ListItem(j, i), c);
    }
    v = std::move(out);
  }
  static void Write(const std::vector<X, A>& v, Json& out) {
    WriteEmptyList(out);
    for (auto& x : v) FieldTraits<X>::Write(x, AppendItem(out));
  }
  static void Hash(StateHasher& h, const std::vector<X, A>& v) {
    h.AddWord(v.size());
    for (auto& x : v) HashValue(h, x);
  }
  static bool Same(const std::vector<X, A>& a, const std::vector<X, A>& b) requires Comparable<X> {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameValue(a[i], b[i])) return false;
    return true;
  }
  // Items of other kinds: the block of their own bytes, then what each reaches.
  static bool Reaches() { return Reachable<X>(); }
  static void Reach(ReachedBlocks& r, const std::vector<X, A>& v) {
    r.Add(v.data(), v.size() * sizeof(X));
    for (auto& x : v) ReachValue(r, x);
  }
  // Items held in place (numbers, vectors, references) lie in one block.
  static std::string_view Bytes(const std::vector<X, A>& v) requires requires { FieldTraits<X>::kInPlace; }
  { return {reinterpret_cast<const char*>(v.data()), v.size() * sizeof(X)}; }
};

// Plain data with its own static Reflect(TypeBuilder<S>&), written as a JSON object.
void ReadStructFields(const TypeInfo& type, void* owner, const Json& j, LoadContext& c);
void WriteStructFields(const TypeInfo& type, const void* owner, Json& out);

template <class S>
concept ReflectedStruct = !std::is_base_of_v<Component, S> && requires(TypeBuilder<S> & b) {
  S::Reflect(b);
};

template <class S>
struct FieldTraits<S, std::enable_if_t<ReflectedStruct<S>>> {
  static const char* Name() { return TypeOf<S>().name.c_str(); }
  static void Read(S& v, const Json& j, LoadContext& c) { ReadStructFields(TypeOf<S>(), &v, j, c); }
  static void Write(const S& v, Json& out) { WriteStructFields(TypeOf<S>(), &v, out); }
  static void Hash(StateHasher& h, const S& v) {
    for (auto& f : TypeOf<S>().fields) f.hash(&v, h);
  }
  // Its own bytes hold every field that is told by bytes.
  static bool Reaches() {
    for (auto& f : TypeOf<S>().fields)
      if (!f.address) return false;
    return true;
  }
  static void Reach(ReachedBlocks& r, const S& v) {
    for (auto& f : TypeOf<S>().fields)
      if (f.reach) f.reach(&v, r);
  }
  // A field that cannot be compared makes the structures differ: they are hashed again.
  static bool Same(const S& a, const S& b) {
    for (auto& f : TypeOf<S>().fields)
      if (!f.equal || !f.equal(&a, &b)) return false;
    return true;
  }
};

// Types without a Hash of their own add the JSON they are written as (defined out of line, so this
// header makes no JSON calls).
void HashWritten(StateHasher& h, const std::function<void(Json&)>& write);

template <class F>
bool SameValue(const F& a, const F& b) {
  if constexpr (requires { FieldTraits<F>::kInPlace; })
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(F)) == 0;
  else
    return FieldTraits<F>::Same(a, b);
}

template <class F>
bool Reachable() {
  if constexpr (
      requires { FieldTraits<F>::kInPlace; } || requires(const F& v) { FieldTraits<F>::Bytes(v); })
    return true;
  else if constexpr (requires { FieldTraits<F>::Reaches(); })
    return FieldTraits<F>::Reaches();
  else
    return false;
}

template <class F>
void ReachValue(ReachedBlocks& r, const F& value) {
  if constexpr (requires { FieldTraits<F>::kInPlace; }) {
    (void)r;
    (void)value;
  } else if constexpr (requires { FieldTraits<F>::Bytes(value); }) {
    const std::string_view bytes = FieldTraits<F>::Bytes(value);
    r.AddOutside(&value, sizeof value, bytes.data(), bytes.size());
  } else {
    FieldTraits<F>::Reach(r, value);
  }
}

template <class F>
void HashValue(StateHasher& h, const F& value) {
  if constexpr (requires { FieldTraits<F>::Hash(h, value); })
    FieldTraits<F>::Hash(h, value);
  else
    HashWritten(h, [&value](Json& out) { FieldTraits<F>::Write(value, out); });
}

template <class T>
uint32_t HookMaskOf() {
  uint32_t m = 0;
#define HEDGEROW_HOOK(name) \
  if constexpr (!std::is_same_v<decltype(&T::name), decltype(&Component::name)>) m |= Hook::name;
  HEDGEROW_HOOK(Created)
  HEDGEROW_HOOK(Activated)
  HEDGEROW_HOOK(Deactivated)
  HEDGEROW_HOOK(FirstFrame)
  HEDGEROW_HOOK(Frame)
  HEDGEROW_HOOK(AfterFrame)
  HEDGEROW_HOOK(PhysicsStep)
  HEDGEROW_HOOK(TriggerEnter)
  HEDGEROW_HOOK(TriggerStay)
  HEDGEROW_HOOK(TriggerExit)
  HEDGEROW_HOOK(ContactEnter)
  HEDGEROW_HOOK(ContactExit)
  HEDGEROW_HOOK(ApplicationPause)
  HEDGEROW_HOOK(ApplicationQuit)
  HEDGEROW_HOOK(Destroyed)
#undef HEDGEROW_HOOK
  return m;
}

template <class T>
TypeInfo& MutableTypeOf() {
  static TypeInfo info = [] {
    TypeInfo t;
    t.name = DemangledName(typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
      t.hooks = HookMaskOf<T>();
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t.factory = [] { return std::unique_ptr<Component>(new T()); };
      t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    }
    if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
      TypeBuilder<T> builder(t);
      T::Reflect(builder);
    }
    return t;
  }();
  return info;
}

template <class T>
void Registry::Register(const std::string& name) {
  TypeInfo& info = MutableTypeOf<T>();
  info.name = name;
  types_[name] = &info;
}

}  // namespace hedgerow
