#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fd {

namespace observers_detail {
// What a subscription needs of its list: to leave it, whatever the list's arguments.
class Table {
 public:
  virtual void drop(std::uint64_t id) = 0;

 protected:
  ~Table() = default;
};
}  // namespace observers_detail

// One listener's place in an `Observers` list. It ends when it is destroyed, reset or assigned
// another; kept as a member of whoever listens, it ends with its owner. It may outlive its list.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<observers_detail::Table> table, std::uint64_t id)
      : table_(std::move(table)), id_(id) {}
  Subscription(Subscription&& other) noexcept
      : table_(std::exchange(other.table_, {})), id_(other.id_) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      table_ = std::exchange(other.table_, {});
      id_ = other.id_;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  // Leaves the list at once: from now on, even inside a notification in progress, this
  // listener hears nothing.
  void reset() {
    if (const auto table = table_.lock()) table->drop(id_);
    table_.reset();
  }
  // Still listening: neither ended nor outlived by its list.
  bool active() const { return !table_.expired(); }

 private:
  std::weak_ptr<observers_detail::Table> table_;
  std::uint64_t id_ = 0;
};

// An event any number of listeners hear, in the order they subscribed; none wraps another, and
// each leaves when its subscription ends. Listeners may subscribe and unsubscribe (themselves or
// others) while being told: one that joins hears from the next notification on, one that leaves
// before its turn is not told. One thread.
template <typename... Args>
class Observers {
 public:
  using Listener = std::function<void(Args...)>;

  Observers() = default;
  Observers(const Observers&) = delete;
  Observers& operator=(const Observers&) = delete;

  Subscription subscribe(Listener listener) {
    auto slot = std::make_shared<Slot>(Slot{std::move(listener), ++table_->last_id, true});
    table_->entries.push_back(slot);
    return Subscription(table_, slot->id);
  }

  void notify(Args... args) const {
    if (table_->entries.empty()) return;
    // The list as it stands now, kept alive even if a listener ends the list's owner.
    const std::shared_ptr<Listeners> table = table_;
    const std::vector<std::shared_ptr<Slot>> told = table->entries;
    for (const std::shared_ptr<Slot>& slot : told)
      if (slot->subscribed) slot->listener(args...);
  }

  bool empty() const { return table_->entries.empty(); }
  std::size_t size() const { return table_->entries.size(); }

 private:
  struct Slot {
    Listener listener;
    std::uint64_t id = 0;
    bool subscribed = true;
  };
  class Listeners final : public observers_detail::Table {
   public:
    void drop(std::uint64_t id) override {
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if ((*it)->id != id) continue;
        (*it)->subscribed = false;
        entries.erase(it);
        return;
      }
    }
    std::vector<std::shared_ptr<Slot>> entries;
    std::uint64_t last_id = 0;
  };

  std::shared_ptr<Listeners> table_ = std::make_shared<Listeners>();
};

}  // namespace fd
