/*
 * Carries an operation's single argument as a kind and one field per possible type. Each factory
 * sets the kind together with its matching field and leaves the others at their defaults.
 */
#pragma once
#include <string>

#include "platform/engine/Ref.h"

namespace hedgerow {

class GameObject;
class Component;

// The one argument a bound or named operation may take.
enum class ArgKind { None, Int, Bool, Float, String, Object, Component };

const char* ArgKindName(ArgKind kind);

struct Arg {
  // Says which field below holds the value. Nothing checks it on reading, so test it first.
  ArgKind kind = ArgKind::None;
  int i = 0;
  bool b = false;
  float f = 0.0f;
  std::string s;
  Ref<GameObject> object;
  Ref<Component> component;

  static Arg None() { return {}; }
  static Arg Int(int v) {
    Arg a;
    a.kind = ArgKind::Int;
    a.i = v;
    return a;
  }
  static Arg Bool(bool v) {
    Arg a;
    a.kind = ArgKind::Bool;
    a.b = v;
    return a;
  }
  static Arg Float(float v) {
    Arg a;
    a.kind = ArgKind::Float;
    a.f = v;
    return a;
  }
  static Arg String(std::string v) {
    Arg a;
    a.kind = ArgKind::String;
    a.s = std::move(v);
    return a;
  }
  static Arg Object(GameObject* o);
  static Arg Of(Component* c);
  std::string ToString() const;
};

}  // namespace hedgerow
