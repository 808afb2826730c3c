#pragma once

#include <functional>
#include <stdexcept>
#include <utility>

namespace fd {

// How one thing is done, decided by its one owner: not an event many may hear (that is
// `Observers`). It is given once; a second attempt throws std::logic_error, so two owners never
// silently replace or wrap each other and the order they were built in decides nothing.
template <typename... Args>
class SoleHandler {
 public:
  void set(std::function<void(Args...)> handler) {
    if (!handler) throw std::logic_error("a handler must do something");
    if (handler_) throw std::logic_error("a sole handler is given once");
    handler_ = std::move(handler);
  }
  explicit operator bool() const { return static_cast<bool>(handler_); }
  // Does nothing until it is given.
  void operator()(Args... args) const {
    if (handler_) handler_(args...);
  }

 private:
  std::function<void(Args...)> handler_;
};

}  // namespace fd
