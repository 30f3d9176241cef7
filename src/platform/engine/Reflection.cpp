/*
 * Implements the reflection helpers that are not templates: failing a load with a message that
 * says where in the content it happened, shortening C++ type names, and the calls through which
 * operation wrappers start routines and unpack arguments.
 */
#include "platform/engine/Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace hedgerow {

void LoadContext::Fail(const std::string& what) const {
  throw ContentError(file + ": at " + (pointer.empty() ? "/" : pointer) + ": " + what + note);
}

std::string DemangledName(const std::type_info& info) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && p ? p.get() : info.name();
  auto colon = name.rfind("::");
  if (colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

void StartRoutineOn(Component& c, Routine routine) { c.StartRoutine(std::move(routine)); }
GameObject* ArgObject(const Arg& a) { return a.object.Get(); }
Component* ArgComponent(const Arg& a) { return a.component.Get(); }

std::vector<std::string> Registry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, type] : types_) out.push_back(name);
  // The map is unordered; sorting keeps the list the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace hedgerow
