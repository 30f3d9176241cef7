#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Arg.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StateHasher.h"

namespace hedgerow {

// Only declared here: a file that reads or builds values includes platform/engine/Json.h.
using Json = nlohmann::json;

class Component;
class GameObject;
class Engine;
struct TypeInfo;

// Bits of the lifecycle hooks a component class overrides.
namespace Hook {
enum : uint32_t {
  Created = 1u << 0,
  Activated = 1u << 1,
  Deactivated = 1u << 2,
  FirstFrame = 1u << 3,
  Frame = 1u << 4,
  AfterFrame = 1u << 5,
  PhysicsStep = 1u << 6,
  TriggerEnter = 1u << 7,
  TriggerStay = 1u << 8,
  TriggerExit = 1u << 9,
  ContactEnter = 1u << 10,
  ContactExit = 1u << 11,
  ApplicationPause = 1u << 12,
  ApplicationQuit = 1u << 13,
  Destroyed = 1u << 14,
};
}

// Resolves what a content file refers to while it is being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual GameObject* ResolveObject(const std::string& path) = 0;
  virtual Component* ResolveComponent(const std::string& path, const std::string& type) = 0;
  // Checks that the template exists and can be read.
  virtual void CheckTemplate(const std::string& name) = 0;
  virtual const TypeInfo* FindType(const std::string& name) = 0;
  [[noreturn]] void Fail(const std::string& what) const;

  // A value worked out once per build from a file many fields check against (a content folder's
  // clip list): `make` runs the first time a T is asked for under `key`, and every later field of
  // this build shares what it made. One that throws is not kept.
  template <class T, class Make>
  const T& Once(std::string_view key, Make&& make) {
    return *OnceShared<T>(key, [&] { return std::make_shared<const T>(make()); });
  }
  // Once, for a maker that hands back a shared value (one an earlier build made, say).
  template <class T, class Make>
  std::shared_ptr<const T> OnceShared(std::string_view key, Make&& make) {
    if (!once_) once_ = std::make_shared<OnceValues>();
    auto it = once_->find(OnceKeyView(typeid(T), key));
    if (it == once_->end()) {
      std::shared_ptr<const T> made = make();
      it = once_->emplace(OnceKey(typeid(T), std::string(key)), std::move(made)).first;
    }
    return std::static_pointer_cast<const T>(it->second);
  }
  // What Once made, for a later build that is to reuse it instead of reading those files again
  // (objects spawned into a running scene check against what the scene's build read).
  using OnceKey = std::pair<std::type_index, std::string>;
  using OnceKeyView = std::pair<std::type_index, std::string_view>;
  struct OnceLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.first != b.first ? a.first < b.first : std::string_view(a.second) < std::string_view(b.second);
    }
  };
  using OnceValues = std::map<OnceKey, std::shared_ptr<const void>, OnceLess>;
  std::shared_ptr<OnceValues> OnceMade() const { return once_; }
  void ReuseOnce(std::shared_ptr<OnceValues> made) { once_ = std::move(made); }
  // What earlier builds made under `key` (null when none was handed over): a maker may hand it
  // back once it has made sure that what it was made from is unchanged.
  template <class T>
  std::shared_ptr<const T> Earlier(std::string_view key) const {
    if (!earlier_) return nullptr;
    auto it = earlier_->find(OnceKeyView(typeid(T), key));
    return it == earlier_->end() ? nullptr : std::static_pointer_cast<const T>(it->second);
  }
  void RememberEarlier(const OnceValues* earlier) { earlier_ = earlier; }

  std::string file;     // shown in every message
  std::string pointer;  // JSON pointer of the value being read
  std::string note;     // appended to every message: which repeated item is being built

 private:
  std::shared_ptr<OnceValues> once_;
  const OnceValues* earlier_ = nullptr;
};

// Keeps the JSON pointer of the loader up to date while it descends. It remembers only how long
// the pointer was, not a copy of it: a scene's build opens a scope for every value it reads.
class PointerScope {
 public:
  PointerScope(LoadContext& ctx, const std::string& token) : ctx_(ctx), saved_(ctx.pointer.size()) {
    ctx.pointer += '/';
    ctx.pointer += token;
  }
  ~PointerScope() {
    if (ctx_.pointer.size() > saved_) ctx_.pointer.resize(saved_);
  }

 private:
  LoadContext& ctx_;
  size_t saved_;
};

// How one C++ type is read from and written to content JSON. Specialise for new field types:
//   static const char* Name();
//   static void Read(F& v, const Json& j, LoadContext& c);
//   static void Write(const F& v, Json& out);
// Keep the bodies in a header free of JSON calls (the helpers in FieldTraits.h do that), or define
// them in a source file: a component header with fields is included almost everywhere.
template <class F, class Enable = void>
struct FieldTraits;
// Adds a field's value to a state hash: by FieldTraits<F>::Hash when the type has one, else by
// the JSON it is written as.
template <class F>
void HashValue(StateHasher& h, const F& value);
// Values a state hash can compare with a kept copy instead of hashing them again: those held in
// place, compared as bytes, and those whose FieldTraits<F> has a `static bool Same(a, b)`. Same
// must be exact, as a value it calls the same is not hashed again; references may compare by the
// pointer they hold (a state hash takes everything again when anything is destroyed).
template <class F>
concept Comparable = requires {
  FieldTraits<F>::kInPlace;
}
|| requires(const F& v) {
  { FieldTraits<F>::Same(v, v) } -> std::same_as<bool>;
};
template <class F>
bool SameValue(const F& a, const F& b);

// Collects the blocks outside a value's own bytes that the rest of it lies in (a long text's
// characters, a list's items), each listed before the blocks found through it: a state hash
// compares a block only while the bytes that lead to it are unchanged, so it never reads one
// that was freed.
class ReachedBlocks {
 public:
  explicit ReachedBlocks(std::vector<std::pair<const void*, size_t>>& out) : out_(out) {}
  void Add(const void* at, size_t size) {
    if (size) out_.emplace_back(at, size);
  }
  // A block that may lie inside the value's own bytes (a short text kept in its string), where
  // it is already compared.
  void AddOutside(const void* self, size_t selfSize, const void* at, size_t size) {
    const auto* p = static_cast<const unsigned char*>(at);
    const auto* s = static_cast<const unsigned char*>(self);
    if (!(p >= s && p + size <= s + selfSize)) Add(at, size);
  }

 private:
  std::vector<std::pair<const void*, size_t>>& out_;
};
// Whether a value is told by its own bytes and the blocks ReachValue lists (numbers, texts, lists
// and structures of such values); references count as their bytes, as in Comparable.
template <class F>
bool Reachable();
template <class F>
void ReachValue(ReachedBlocks& r, const F& value);

// How a field's value is held: in place; in one block elsewhere (a text, a list of numbers);
// another kind a kept copy compares with; or none of these. A state hash adds a component's
// fields in this order.
enum class FieldKind : uint8_t { InPlace, Block, Kept, Other };

struct FieldInfo {
  std::string name;
  std::string typeName;
  // Owner is the component (as Component*) or the plain struct the field belongs to.
  std::function<void(void* owner, const Json&, LoadContext&)> read;
  std::function<void(const void* owner, Json& out)> write;
  std::function<void(const void* owner, StateHasher&)> hash;
  FieldKind kind = FieldKind::Other;
  // Where the value lives in its owner and how many bytes it has there, when those bytes and the
  // blocks `reach` lists are all of it: a state hash then sees a change by comparing bytes.
  // `reach` is empty for values held in place (numbers, flags, vectors, references).
  std::function<const void*(const void* owner)> address;
  size_t size = 0;
  std::function<void(const void* owner, ReachedBlocks&)> reach;
  // For a comparable value told by no bytes (a list of flags): `keep` refreshes a copy of it
  // (making one when `copy` is empty), `same` tells whether it still equals that copy.
  std::function<void(const void* owner, std::shared_ptr<void>& copy)> keep;
  std::function<bool(const void* owner, const void* copy)> same;
  // Whether the value is the same in two owners of one type (set for every comparable value):
  // what a structure's Same compares field by field.
  std::function<bool(const void* a, const void* b)> equal;
};

struct OpInfo {
  std::string name;
  ArgKind kind = ArgKind::None;
  const TypeInfo* argType = nullptr;  // for component arguments
  std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract classes and structs
  std::vector<FieldInfo> fields;
  // Private values that decide how a component behaves: in state hashes and captures, never read
  // from or written to content.
  std::vector<FieldInfo> state;
  std::vector<OpInfo> ops;
  uint32_t hooks = 0;
  std::function<bool(const Component*)> isInstance;  // does this component belong to the class

  const FieldInfo* FindField(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OpInfo* FindOp(const std::string& n) const {
    for (auto& o : ops)
      if (o.name == n) return &o;
    return nullptr;
  }
};

std::string DemangledName(const std::type_info& info);
void StartRoutineOn(Component& c, Routine routine);
GameObject* ArgObject(const Arg& a);
Component* ArgComponent(const Arg& a);

template <class T>
TypeInfo& MutableTypeOf();
// The reflected description of a class, built on first use; a class never registered goes by its C++ name.
template <class T>
const TypeInfo& TypeOf() {
  return MutableTypeOf<T>();
}

template <class T>
uint32_t HookMaskOf();

// Lists the fields and operations of a component class, once, in its static Reflect(TypeBuilder<T>&).
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<F>::Name();
    f.read = [member](void* owner, const Json& j, LoadContext& ctx) {
      FieldTraits<F>::Read(Self(owner).*member, j, ctx);
    };
    Describe(f, member);
    Replace(info_.fields, std::move(f));
    return *this;
  }

  // A private value of the class that its behaviour depends on: hashed and captured with the
  // fields (under this name), but not content. Called from the class's own Reflect.
  template <class C, class F>
  TypeBuilder& State(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<F>::Name();
    Describe(f, member);
    Replace(info_.state, std::move(f));
    return *this;
  }

  template <class C, class R, class... A>
  TypeBuilder& Op(const char* name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations take at most one argument");
    static_assert(std::is_base_of_v<C, T>);
    OpInfo op;
    op.name = name;
    if constexpr (sizeof...(A) == 0) {
      op.kind = ArgKind::None;
      op.call = [fn](Component& c, const Arg&) {
        auto& self = static_cast<C&>(Cast(c));
        if constexpr (std::is_same_v<R, Routine>)
          StartRoutineOn(c, (self.*fn)());
        else
          (void)(self.*fn)();
      };
    } else {
      using P = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
      op.kind = KindOf<P>();
      if constexpr (std::is_pointer_v<P> && !std::is_same_v<P, GameObject*>) {
        using Target = std::remove_pointer_t<P>;
        op.argType = &TypeOf<Target>();
      }
      op.call = [fn](Component& c, const Arg& a) {
        auto& self = static_cast<C&>(Cast(c));
        if constexpr (std::is_same_v<R, Routine>)
          StartRoutineOn(c, (self.*fn)(Extract<P>(a)));
        else
          (void)(self.*fn)(Extract<P>(a));
      };
    }
    Replace(info_.ops, std::move(op));
    return *this;
  }

  // Takes in the fields and operations of a reflected base class.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = TypeOf<B>();
    for (auto& f : base.fields) Replace(info_.fields, FieldInfo(f));
    for (auto& f : base.state) Replace(info_.state, FieldInfo(f));
    for (auto& o : base.ops) Replace(info_.ops, OpInfo(o));
    return *this;
  }

 private:
  // What a field and a private value have alike: how it is written, hashed and compared.
  template <class C, class F>
  static void Describe(FieldInfo& f, F C::*member) {
    f.write = [member](const void* owner, Json& out) {
      FieldTraits<F>::Write(Self(const_cast<void*>(owner)).*member, out);
    };
    f.hash = [member](const void* owner, StateHasher& h) { HashValue(h, Self(const_cast<void*>(owner)).*member); };
    constexpr bool inPlace = requires { FieldTraits<F>::kInPlace; };
    constexpr bool block = requires(const F& v) { FieldTraits<F>::Bytes(v); };
    if constexpr (inPlace || block || requires { FieldTraits<F>::Reaches(); }) {
      if (Reachable<F>()) {
        f.address = [member](const void* owner) -> const void* { return &(Self(const_cast<void*>(owner)).*member); };
        f.size = sizeof(F);
        if constexpr (!inPlace)
          f.reach = [member](const void* owner, ReachedBlocks& r) {
            ReachValue(r, Self(const_cast<void*>(owner)).*member);
          };
      }
    }
    f.kind = inPlace ? FieldKind::InPlace : block ? FieldKind::Block : FieldKind::Other;
    if constexpr (Comparable<F>) {
      f.equal = [member](const void* a, const void* b) {
        return SameValue(Self(const_cast<void*>(a)).*member, Self(const_cast<void*>(b)).*member);
      };
      if constexpr (!inPlace && !block && std::is_copy_assignable_v<F>) {
        f.kind = FieldKind::Kept;
        f.keep = [member](const void* owner, std::shared_ptr<void>& copy) {
          const F& v = Self(const_cast<void*>(owner)).*member;
          if (copy)
            *static_cast<F*>(copy.get()) = v;
          else
            copy = std::make_shared<F>(v);
        };
        f.same = [member](const void* owner, const void* copy) {
          return SameValue(Self(const_cast<void*>(owner)).*member, *static_cast<const F*>(copy));
        };
      }
    }
  }
  static T& Self(void* owner) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T&>(*static_cast<Component*>(owner));
    else
      return *static_cast<T*>(owner);
  }
  static T& Cast(Component& c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T&>(c);
    else
      static_assert(std::is_base_of_v<Component, T>, "only components have operations");
  }
  template <class V>
  static void Replace(std::vector<V>& list, V&& item) {
    for (auto& existing : list)
      if (existing.name == item.name) {
        existing = std::move(item);
        return;
      }
    list.push_back(std::move(item));
  }
  template <class P>
  static constexpr ArgKind KindOf() {
    if constexpr (std::is_same_v<P, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<P, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, float>)
      return ArgKind::Float;
    else if constexpr (std::is_same_v<P, std::string>)
      return ArgKind::String;
    else if constexpr (std::is_same_v<P, GameObject*>)
      return ArgKind::Object;
    else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<Component, std::remove_pointer_t<P>>)
      return ArgKind::Component;
    else
      static_assert(sizeof(P) == 0, "unsupported operation argument type");
  }
  template <class P>
  static P Extract(const Arg& a) {
    if constexpr (std::is_same_v<P, int>)
      return a.i;
    else if constexpr (std::is_same_v<P, bool>)
      return a.b;
    else if constexpr (std::is_same_v<P, float>)
      return a.f;
    else if constexpr (std::is_same_v<P, std::string>)
      return a.s;
    else if constexpr (std::is_same_v<P, GameObject*>)
      return ArgObject(a);
    else
      return dynamic_cast<P>(ArgComponent(a));
  }

  TypeInfo& info_;
};

// Component classes known to scene files, by class name. Filled by one explicit call per folder.
class SceneBuilder;

// A rule over a whole built scene (its objects still detached), run on every scene load; it reports
// a broken rule through SceneBuilder::FailAt, which fails the load.
using SceneCheck = std::function<void(const std::vector<GameObject*>& roots, SceneBuilder& builder)>;

class Registry {
 public:
  template <class T>
  void Register(const std::string& name);
  const TypeInfo* Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
  }
  std::vector<std::string> Names() const;
  void AddSceneCheck(SceneCheck check) { sceneChecks_.push_back(std::move(check)); }
  const std::vector<SceneCheck>& SceneChecks() const { return sceneChecks_; }

 private:
  std::unordered_map<std::string, const TypeInfo*> types_;
  std::vector<SceneCheck> sceneChecks_;
};

}  // namespace hedgerow
