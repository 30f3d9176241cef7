#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/BlockPool.h"

namespace hedgerow {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until, Child };

class Routine;

// What a suspended routine waits for; the scheduler turns durations into deadlines.
struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double seconds = 0.0;
  std::function<bool()> predicate;
};

struct RoutineStatus {
  bool done = false;
};

// A timed routine: a coroutine owned by a component (see Component::StartRoutine).
class Routine {
 public:
  struct promise_type {
    // Routines start and end all the time: their frames are reused.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

    RoutineWait wait;
    std::coroutine_handle<promise_type> child;  // set while awaiting a nested routine
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return bool(handle_); }

  // Awaiting a routine runs it to its end before the awaiting one goes on.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) noexcept {
    parent.promise().wait = {WaitKind::Child, 0.0, {}};
    parent.promise().child = handle_;
    handle_ = {};  // the scheduler owns it now
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Game time: stands still while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(double seconds) { return {{WaitKind::GameSeconds, seconds, {}}}; }
// Real time: goes on whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) { return {{WaitKind::RealSeconds, seconds, {}}}; }
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0, {}}}; }
// Checked once a frame, from the next frame on. Capture only references, pointers and numbers in a
// predicate written inside the co_await: GCC 12 can destroy the temporaries of a co_await operand
// twice, which frees an owning capture (a string, a shared pointer) twice.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return {{WaitKind::Until, 0.0, std::move(predicate)}};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
  return {{WaitKind::Until, 0.0, [p = std::move(predicate)] { return !p(); }}};
}

// Names a started routine so that it can be stopped or asked about.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(uint64_t id, std::weak_ptr<RoutineStatus> status) : id_(id), status_(std::move(status)) {}
  uint64_t Id() const { return id_; }
  bool Running() const {
    auto s = status_.lock();
    return s && !s->done;
  }
  explicit operator bool() const { return id_ != 0; }

 private:
  uint64_t id_ = 0;
  std::weak_ptr<RoutineStatus> status_;
};

}  // namespace hedgerow
