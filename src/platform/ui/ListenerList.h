#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace hedgerow {

// Handlers that game code adds to a widget at run time (as opposed to the scene's bindings).
// Lives as long as the widget that owns it.
template <class... A>
class ListenerList {
 public:
  using Handler = std::function<void(A...)>;

  // Returns an id for Remove.
  int Add(Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->handler = std::move(handler);
    entries_.push_back(std::move(entry));
    return entries_.back()->id;
  }

  bool Remove(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    return false;
  }

  void Clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

  size_t Count() const { return entries_.size(); }

  // A handler may add or remove handlers: the ones added run from the next call on, the ones
  // removed do not run any more, even later in this call.
  void Notify(A... args) const {
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (!e->removed && e->handler) e->handler(args...);
  }

 private:
  struct Entry {
    int id = 0;
    Handler handler;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace hedgerow
