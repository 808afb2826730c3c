#include "script/condition_watch.h"

#include <algorithm>

namespace fd {

std::size_t ConditionWatch::name_index(const NamedValue& name) {
  const auto [it, added] = index_.try_emplace(name.name, names_.size());
  if (added) {
    names_.push_back(name);
    seen_.emplace_back(std::monostate{});
    readers_.emplace_back();
  }
  return it->second;
}

void ConditionWatch::add(Id id, const std::vector<NamedValue>& names) {
  std::vector<std::size_t>& read = watchers_[id];
  for (const NamedValue& n : names) {
    const std::size_t i = name_index(n);
    read.push_back(i);
    readers_[i].push_back(id);
  }
  due_.insert(id);
}

void ConditionWatch::remove(Id id) {
  const auto it = watchers_.find(id);
  if (it == watchers_.end()) return;
  for (const std::size_t i : it->second) std::erase(readers_[i], id);
  watchers_.erase(it);
  due_.erase(id);
  if (!watchers_.empty()) return;
  // Nothing is watched: the names need no more reading.
  names_.clear();
  seen_.clear();
  readers_.clear();
  index_.clear();
}

void ConditionWatch::mark_readers(std::size_t name) {
  for (const Id id : readers_[name]) due_.insert(id);
}

void ConditionWatch::look(Sim& sim) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    scratch_ = names_[i].read(sim);
    if (scratch_ == seen_[i]) continue;
    std::swap(seen_[i], scratch_);
    mark_readers(i);
  }
}

void ConditionWatch::look_again(Sim& sim) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    scratch_ = names_[i].read(sim);
    if (!(scratch_ == seen_[i])) mark_readers(i);
  }
}

std::optional<ConditionWatch::Id> ConditionWatch::due_from(Id from) const {
  const auto it = due_.lower_bound(from);
  if (it == due_.end()) return std::nullopt;
  return *it;
}

void ConditionWatch::checked(Id id, bool at_look) {
  if (at_look) due_.erase(id);
}

}  // namespace fd
