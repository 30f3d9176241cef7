#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace hedgerow {

// A notification that handlers subscribe to. Main thread only.
// Raising is re-entrant: a handler may unsubscribe itself or any other handler (an unsubscribed
// handler is not called again, even later in the same raise) and may subscribe new handlers
// (called from the next raise on).
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  // Token 0 is never handed out, so callers may use it as "not subscribed".
  Token Subscribe(Handler handler) {
    Token token = ++lastToken_;
    slots_.push_back({token, std::make_shared<Handler>(std::move(handler))});
    return token;
  }

  // False when the token is not (or no longer) subscribed.
  bool Unsubscribe(Token token) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if (it->token == token) {
        slots_.erase(it);
        return true;
      }
    }
    return false;
  }

  bool IsSubscribed(Token token) const {
    for (auto& slot : slots_)
      if (slot.token == token) return true;
    return false;
  }

  std::size_t HandlerCount() const { return slots_.size(); }
  void Clear() { slots_.clear(); }

  // Calls the handlers in subscription order.
  void Raise(Args... args) const {
    // The snapshot keeps each handler alive while it runs, even if it unsubscribes itself.
    std::vector<Slot> snapshot = slots_;
    for (auto& slot : snapshot) {
      if (!IsSubscribed(slot.token)) continue;
      (*slot.handler)(args...);
    }
  }

 private:
  struct Slot {
    Token token;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Slot> slots_;
  Token lastToken_ = 0;
};

}  // namespace hedgerow
