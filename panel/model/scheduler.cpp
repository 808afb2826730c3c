#include "panel/model/scheduler.h"

#include <algorithm>
#include <utility>

namespace fd {

namespace {
// A zero interval would fire without end at one instant; such a timer waits for a proper one.
bool can_run(int interval) { return interval > 0; }
}  // namespace

void Scheduler::set_handler(int number, Handler handler) {
  Timer& t = timer(number);
  t.handler = std::move(handler);
  t.step = nullptr;
  t.target = nullptr;
}

void Scheduler::set_step(int number, Step step, void* target) {
  Timer& t = timer(number);
  t.handler = nullptr;
  t.step = step;
  t.target = target;
}

void Scheduler::note_due(int number) {
  const Timer& t = timer(number);
  const auto place = static_cast<std::size_t>(number - kFirst);
  next_at_[place] = t.enabled && can_run(t.interval) ? t.due : kNever;
  replay(place);
}

void Scheduler::replay(std::size_t place) {
  // The left of each pairing holds the lower numbers, so it wins ties.
  for (std::size_t n = (kPlaces + place) / 2; n >= 1; n /= 2) {
    const std::uint8_t left = winner_[2 * n];
    const std::uint8_t right = winner_[2 * n + 1];
    winner_[n] = next_at_[right] < next_at_[left] ? right : left;
  }
}

void Scheduler::set_enabled(int number, bool enabled) {
  Timer& t = timer(number);
  if (enabled && !t.enabled) t.due = now_ + t.interval;
  t.enabled = enabled;
  note_due(number);
}

void Scheduler::set_interval(int number, int interval_ms) {
  Timer& t = timer(number);
  t.interval = interval_ms;
  t.due = now_ + interval_ms;
  note_due(number);
}

void Scheduler::fire(int number) {
  // Loaded before the call: a step may replace itself while it runs.
  const Timer& t = timer(number);
  if (t.step) {
    t.step(t.target);
  } else if (t.handler) {
    // Copy, for the same reason.
    const Handler h = t.handler;
    h();
  }
}

std::optional<std::int64_t> Scheduler::next_due() const {
  const std::int64_t best = next_at_[winner_[1]];
  if (best == kNever) return std::nullopt;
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
  note_due(number);
}

void Scheduler::restore_now(std::int64_t time) {
  now_ = std::clamp<std::int64_t>(time, 0, kEndOfTime);
  events_run_now_ = 0;
  for (Sampling& s : samplings_) s.next = time;
  find_first_sample();
}

void Scheduler::find_first_sample() {
  first_sample_ = kNoSample;
  for (const Sampling& s : samplings_) first_sample_ = std::min(first_sample_, s.next);
}

int Scheduler::add_sampler(std::int64_t first, std::int64_t every_ms, Sampler sampler) {
  const int id = ++last_sampler_id_;
  // Beyond the end of time a sample never comes; bounded so that no sum of them overflows.
  samplings_.push_back({id, std::clamp<std::int64_t>(first, 0, kEndOfTime + 1),
                        std::clamp<std::int64_t>(every_ms, 1, kEndOfTime + 1), std::move(sampler)});
  find_first_sample();
  return id;
}

void Scheduler::remove_sampler(int id) {
  std::erase_if(samplings_, [id](const Sampling& s) { return s.id == id; });
  find_first_sample();
}

Scheduler::Sampling* Scheduler::next_sampling(std::int64_t time) {
  Sampling* best = nullptr;
  for (Sampling& s : samplings_)
    if (s.next <= time && (!best || s.next < best->next)) best = &s;
  return best;
}

int Scheduler::next_timer(std::int64_t time) const {
  const std::uint8_t first = winner_[1];
  return next_at_[first] <= time ? first : -1;
}

Scheduler::Ran Scheduler::run_due_by(std::int64_t time) {
  const int chosen = next_timer(time);
  // A sample at an instant comes after every event due then, so it wins only when earlier. One
  // comparison per event while no sample is due, however many samplers there are.
  const std::int64_t limit = chosen < 0 ? time : next_at_[static_cast<std::size_t>(chosen)] - 1;
  if (first_sample_ <= limit) {
    if (Sampling* s = next_sampling(limit)) {
      move_now(std::max(now_, s->next));
      const std::int64_t at = s->next;
      s->next += s->every;
      // Copy: the sampler may remove itself or add others while it runs.
      Sampler sampler = s->sampler;
      find_first_sample();
      sampler(at);
      return Ran::sample;
    }
  }
  if (chosen < 0) return Ran::nothing;
  const int number = chosen + kFirst;
  Timer& t = timers_[static_cast<std::size_t>(chosen)];
  move_now(t.due);
  t.due = now_ + t.interval;
  const auto place = static_cast<std::size_t>(chosen);
  next_at_[place] = t.due;  // enabled and runnable, or not chosen
  replay(place);
  ++events_run_;
  ++events_run_now_;
  // The step loaded before the call: it may replace itself while it runs.
  if (Step step = t.step) {
    step(t.target);
  } else {
    fire(number);
  }
  if (!watchers_.empty()) tell_watchers();
  return Ran::event;
}

int Scheduler::add_watcher(Watcher watcher) {
  const int id = ++last_watcher_id_;
  watchers_.push_back({id, std::move(watcher)});
  return id;
}

void Scheduler::remove_watcher(int id) {
  std::erase_if(watchers_, [id](const Watching& w) { return w.id == id; });
}

void Scheduler::tell_watchers() {
  // Copy: a watcher may remove itself or add others while it runs.
  const std::vector<Watching> watching = watchers_;
  for (const Watching& w : watching) w.watcher();
}

void Scheduler::end_advance_here() {
  if (advance_limit_) advance_limit_ = std::min(*advance_limit_, now_);
}

bool Scheduler::run_next() {
  // Samples due before the event are taken on the way; they are not events.
  while (next_timer(kEndOfTime) >= 0) {
    if (run_due_by(kEndOfTime) == Ran::event) return true;
  }
  return false;
}

void Scheduler::advance_to(std::int64_t time) {
  time = std::min(time, kEndOfTime);
  // A watcher may lower the limit while the events run; an advance inside a handler or a
  // watcher (none does so) would keep its own limit.
  const std::optional<std::int64_t> outer = advance_limit_;
  advance_limit_ = time;
  while (run_due_by(*advance_limit_) != Ran::nothing) continue;
  if (*advance_limit_ > now_) move_now(*advance_limit_);
  advance_limit_ = outer;
}

}  // namespace fd
