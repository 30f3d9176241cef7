/*
 * Passes a component's requests for activation, resting hooks, routines and delayed calls on to
 * the engine of its object, after bringing the component's own flags up to date. The engine is
 * reached through object_, so most of these calls need a component that is already attached.
 * Operations are looked up by name in the component's type and their argument kind is checked
 * before the call.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace hedgerow {

Component::~Component() = default;

Engine& Component::GetEngine() const { return object_->GetEngine(); }
const Time& Component::GetTime() const { return object_->GetEngine().GetTime(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Created has run, on an inactive object or during destruction the flag alone changes;
  // the engine reads it when the object wakes.
  if (!object_ || !object_->ActiveInHierarchy() || !created_ || destroying_) return;
  if (enabled)
    GetEngine().ActivateComponent(*this);
  else
    GetEngine().DeactivateComponent(*this);
}

void Component::RestHook(uint32_t hook, bool resting) {
  hook &= Hook::Frame | Hook::AfterFrame | Hook::PhysicsStep;
  if (hook == 0 || ((resting_ & hook) != 0) == resting) return;  // unchanged: no look at the engine
  resting_ = static_cast<uint8_t>(resting ? (resting_ | hook) : (resting_ & ~hook));
  // A component in no hook list has nothing for the engine to move, so the flag is enough.
  if (slots_[0] >= 0 || slots_[1] >= 0 || slots_[2] >= 0) GetEngine().SetHookResting(*this, hook, resting);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->ActiveInHierarchy() && !destroying_;
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetEngine().StartRoutine(*this, std::move(routine)); }

RoutineHandle Component::StartRoutine(const std::string& operation) {
  // Operations returning a routine start it themselves when called by name.
  size_t before = GetEngine().RoutineCount();
  CallOperation(operation);
  (void)before;
  return {};
}

void Component::StopRoutine(const RoutineHandle& handle) { GetEngine().StopRoutine(handle); }
void Component::StopAllRoutines() { GetEngine().StopRoutines(*this); }

bool Component::CallOperation(const std::string& name, const Arg& arg) {
  const OpInfo* op = type_ ? type_->FindOp(name) : nullptr;
  Log& log = GetEngine().GetLog();
  if (!op) {
    log.Error("No operation \"" + name + "\" on " + (type_ ? type_->name : "component") + " of \"" + object_->Path() +
              "\"");
    return false;
  }
  // A call without an argument goes through whatever kind the operation takes.
  if (arg.kind == op->kind || arg.kind == ArgKind::None) {
    op->call(*this, arg);
    return true;
  }
  // A whole number widens: Int 3 reaches a Float operation as 3.0f, while a Float sent to an Int
  // operation falls through to the error.
  if (op->kind == ArgKind::Float && arg.kind == ArgKind::Int) {
    op->call(*this, Arg::Float(static_cast<float>(arg.i)));
    return true;
  }
  log.Error("Operation \"" + name + "\" of " + type_->name + " takes " + ArgKindName(op->kind) + ", not " +
            ArgKindName(arg.kind));
  return false;
}

void Component::Invoke(const std::string& operation, double delay) { GetEngine().Invoke(*this, operation, delay, 0.0); }

void Component::InvokeRepeating(const std::string& operation, double delay, double rate) {
  GetEngine().Invoke(*this, operation, delay, rate);
}

void Component::CancelInvoke() { GetEngine().CancelInvoke(*this, nullptr); }
void Component::CancelInvoke(const std::string& operation) { GetEngine().CancelInvoke(*this, &operation); }
bool Component::IsInvoking(const std::string& operation) const { return GetEngine().IsInvoking(*this, operation); }

}  // namespace hedgerow
