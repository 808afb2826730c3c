/*
 * Keeps every distinct name of all watchers once, with its value at the last look and the list of
 * watchers that read it; names_, seen_ and readers_ share one index. look compares fresh readings
 * with seen_ and marks the readers of changed names due, and due_from hands due watchers out in id
 * order. seen_ is a deque, so the pointers in Watcher::seen stay valid as names are appended.
 */
#include "script/condition_watch.h"

#include <algorithm>

namespace fd {

std::size_t ConditionWatch::name_index(const NamedValue& name) {
  // Only a name not yet indexed is added. Its seen value starts empty, so the first look marks it
  // changed unless the reading is empty too.
  const auto [it, added] = index_.try_emplace(name.name, names_.size());
  if (added) {
    names_.push_back(name);
    seen_.emplace_back(std::monostate{});
    readers_.emplace_back();
  }
  return it->second;
}

void ConditionWatch::add(Id id, const std::vector<NamedValue>& names) {
  Watcher& w = watchers_[id];
  for (const NamedValue& n : names) {
    const std::size_t i = name_index(n);
    w.names.push_back(i);
    w.seen.push_back(&seen_[i]);
    readers_[i].push_back(id);
  }
  w.due = true;
  due_.push_back(id);
  // Ids may arrive out of order, so due_ must be sorted again.
  sorted_ = false;
}

void ConditionWatch::remove(Id id) {
  const auto it = watchers_.find(id);
  if (it == watchers_.end()) return;
  // The id may stay in due_; look and due_from pass over ids that are gone.
  for (const std::size_t i : it->second.names) std::erase(readers_[i], id);
  watchers_.erase(it);
  if (!watchers_.empty()) return;
  // Nothing is watched: the names need no more reading.
  names_.clear();
  seen_.clear();
  readers_.clear();
  index_.clear();
  due_.clear();
}

void ConditionWatch::mark_readers(std::size_t name) {
  for (const Id id : readers_[name]) {
    Watcher& w = watchers_.at(id);
    if (w.due) continue;
    w.due = true;
    // due_ stays sorted only while ids are appended in increasing order.
    if (!due_.empty() && due_.back() > id) sorted_ = false;
    due_.push_back(id);
  }
}

void ConditionWatch::look(Sim& sim) {
  // Those checked since the last look, or gone, leave the list.
  std::erase_if(due_, [this](Id id) {
    const auto it = watchers_.find(id);
    return it == watchers_.end() || !it->second.due;
  });
  for (std::size_t i = 0; i < names_.size(); ++i) {
    scratch_ = names_[i].read(sim);
    if (scratch_ == seen_[i]) continue;
    // The new value is moved into seen_ by the swap; scratch_ is then overwritten by the next
    // reading.
    std::swap(seen_[i], scratch_);
    mark_readers(i);
  }
}

void ConditionWatch::look_again(Sim& sim) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    scratch_ = names_[i].read(sim);
    // seen_ is left as it was, so seen_by still gives the last look's values.
    if (!(scratch_ == seen_[i])) mark_readers(i);
  }
}

std::optional<ConditionWatch::Id> ConditionWatch::due_from(Id from) {
  if (!sorted_) {
    std::sort(due_.begin(), due_.end());
    due_.erase(std::unique(due_.begin(), due_.end()), due_.end());
    sorted_ = true;
  }
  for (auto it = std::lower_bound(due_.begin(), due_.end(), from); it != due_.end(); ++it) {
    const auto w = watchers_.find(*it);
    if (w != watchers_.end() && w->second.due) return *it;
  }
  return std::nullopt;
}

void ConditionWatch::checked(Id id, bool at_look) {
  // A check made at another moment leaves the watcher due for the next look.
  if (at_look) watchers_.at(id).due = false;
}

}  // namespace fd
