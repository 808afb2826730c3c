#pragma once

#include <cstdint>
#include <optional>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "names/names.h"
#include "deck/sim.h"
#include "deck/values.h"

namespace fd {

// Which of many watched conditions (a lesson's `when` and `whenever` lines, its waiting `run
// until`) may have changed their truth since each was last checked, so that an event costs one
// reading of every name they read, not a check of every condition: a condition is due again
// only when a name it reads has changed.
//
// At each event boundary `look` reads every name once and marks the readers of those that
// changed. A watcher checked while the values it sees are those of the last look is clear until
// one of its names changes; one checked at another moment (when it was added, or after a
// command of another watcher changed the flight within the boundary) stays due for the next
// look, which costs it one more check and never a change missed.
class ConditionWatch {
 public:
  using Id = std::uint64_t;  // watchers are checked in the order of their ids

  // Starts watching `names` for `id`, due at the next look.
  void add(Id id, const std::vector<NamedValue>& names);
  void remove(Id id);
  bool empty() const { return watchers_.empty(); }

  // At an event boundary, before any watcher is checked: every name read once.
  void look(Sim& sim);
  // After a command changed the flight within the boundary: the readers of whatever now differs
  // from the last look are due, those after the present one still in this boundary.
  void look_again(Sim& sim);

  // The first due watcher whose id is at least `from`.
  std::optional<Id> due_from(Id from);
  // `id` has been checked; `at_look` when it saw the values of the last look, which clears it.
  void checked(Id id, bool at_look);
  // The values of `id`'s names at the last look, in the order they were added: what it sees
  // while nothing has changed since.
  const std::vector<const Value*>& seen_by(Id id) const { return watchers_.at(id).seen; }

 private:
  struct Watcher {
    std::vector<std::size_t> names;
    std::vector<const Value*> seen;  // into seen_, which never moves what it holds
    bool due = false;
  };

  std::size_t name_index(const NamedValue& name);
  void mark_readers(std::size_t name);

  std::vector<NamedValue> names_;
  std::deque<Value> seen_;  // each name's value at the last look
  std::vector<std::vector<Id>> readers_;
  std::unordered_map<std::string, std::size_t> index_;
  std::unordered_map<Id, Watcher> watchers_;
  // The due watchers (and some no longer due or gone, passed over), in order once `sorted_`.
  std::vector<Id> due_;
  bool sorted_ = true;
  Value scratch_;
};

}  // namespace fd
