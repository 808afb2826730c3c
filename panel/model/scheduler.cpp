#include "panel/model/scheduler.h"

#include <limits>
#include <utility>

namespace fd {

namespace {
// A zero interval would fire without end at one instant; such a timer waits for a proper one.
bool can_run(int interval) { return interval > 0; }
}  // namespace

void Scheduler::set_handler(int number, Handler handler) {
  timer(number).handler = std::move(handler);
}

void Scheduler::set_enabled(int number, bool enabled) {
  Timer& t = timer(number);
  if (enabled && !t.enabled) t.due = now_ + t.interval;
  t.enabled = enabled;
}

void Scheduler::set_interval(int number, int interval_ms) {
  Timer& t = timer(number);
  t.interval = interval_ms;
  t.due = now_ + interval_ms;
}

void Scheduler::fire(int number) {
  // Copy: a handler may replace itself while it runs.
  Handler h = timer(number).handler;
  if (h) h();
}

std::optional<std::int64_t> Scheduler::next_due() const {
  std::optional<std::int64_t> best;
  for (const Timer& t : timers_)
    if (t.enabled && can_run(t.interval) && (!best || t.due < *best)) best = t.due;
  return best;
}

Scheduler::Phase Scheduler::phase(int number) const {
  const Timer& t = timer(number);
  return {t.interval, t.enabled, t.due};
}

void Scheduler::restore(int number, const Phase& phase) {
  Timer& t = timer(number);
  t.interval = phase.interval;
  t.enabled = phase.enabled;
  t.due = phase.due;
}

bool Scheduler::run_due_by(std::int64_t time) {
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(timers_.size()); ++i) {
    const Timer& t = timers_[i];
    if (!t.enabled || !can_run(t.interval) || t.due > time) continue;
    if (chosen < 0 || t.due < timers_[chosen].due) chosen = i;
  }
  if (chosen < 0) return false;
  Timer& t = timers_[chosen];
  now_ = t.due;
  t.due = now_ + t.interval;
  ++events_run_;
  fire(chosen + kFirst);
  return true;
}

bool Scheduler::run_next() { return run_due_by(std::numeric_limits<std::int64_t>::max()); }

void Scheduler::advance_to(std::int64_t time) {
  while (run_due_by(time)) {
  }
  if (time > now_) now_ = time;
}

}  // namespace fd
