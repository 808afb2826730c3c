#include "view/wall_clock.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "deck/inputs.h"
#include "view/vector_state.h"

namespace fd {

namespace {
// Bounds one slice of "as fast as possible" even when the wall clock seems to stand still.
constexpr int kMaxSliceEvents = 100000;
}  // namespace

WallClock::WallClock(Sim& sim, Source source) : sim_(sim), source_(std::move(source)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { wake(); });
}

std::int64_t WallClock::wall_now() const {
  return source_ ? source_() : static_cast<std::int64_t>(elapsed_.elapsed());
}

std::int64_t WallClock::virtual_now() const {
  return base_virtual_ms_ + (wall_now() - base_wall_ms_) * std::max(speed_, 1);
}

void WallClock::rebase() {
  base_wall_ms_ = wall_now();
  base_virtual_ms_ = sim_.p.timers.now();
}

void WallClock::start() {
  if (!source_ && !elapsed_.isValid()) elapsed_.start();
  rebase();
  started_ = true;
  reschedule();
}

std::optional<std::int64_t> WallClock::next_stop() const {
  auto due = sim_.p.timers.next_due();
  if (limit_ && (!due || *due > *limit_)) due = *limit_;
  return due;
}

bool WallClock::at_limit_now() const {
  if (!limit_ || sim_.p.timers.now() < *limit_) return false;
  const auto due = sim_.p.timers.next_due();
  return !due || *due > *limit_;
}

std::int64_t WallClock::allowed(std::int64_t time) const {
  return limit_ ? std::min(time, *limit_) : time;
}

void WallClock::set_limit(std::optional<std::int64_t> limit) {
  catch_up();
  limit_ = limit;
  limit_told_ = false;
  rebase();
  reschedule();
}

void WallClock::hold_at(std::int64_t ms) {
  limit_ = ms;
  limit_told_ = false;
}

void WallClock::reschedule() {
  if (!started_) return;
  if (at_limit_now()) {
    timer_.stop();
    if (!limit_told_) {
      limit_told_ = true;
      QTimer::singleShot(0, this, [this] {
        if (at_limit_now()) at_limit.notify();
      });
    }
    return;
  }
  const auto due = next_stop();
  if (paused_ || !due) {
    timer_.stop();
    return;
  }
  if (speed_ == kFastest) {
    timer_.start(0);
    return;
  }
  // Rounded up, so the wake-up never comes before the event it is for.
  const std::int64_t ahead = *due - virtual_now();
  const std::int64_t wait =
      std::clamp<std::int64_t>((ahead + speed_ - 1) / speed_, 0, std::numeric_limits<int>::max());
  timer_.start(static_cast<int>(wait));
}

void WallClock::wake() {
  if (!started_ || paused_) return;
  // The window's painting since the last wake-up may have left the vector registers dirty.
  release_upper_vector_state();
  if (speed_ == kFastest) {
    run_slice();
    return;
  }
  Scheduler& timers = sim_.p.timers;
  const auto due = next_stop();
  const std::int64_t late = due ? virtual_now() - *due : 0;
  const std::int64_t max_late = kMaxCatchUp_ms * speed_;
  if (late > max_late) base_virtual_ms_ -= late - max_late;
  const std::uint64_t events = timers.events_run();
  const std::int64_t now = allowed(virtual_now());
  // At the limit, the events due exactly there run too, as a script's `run` runs them.
  if (now > timers.now() || (limit_ && now == *limit_)) timers.advance_to(now);
  if (timers.events_run() != events) after_events.notify();
  reschedule();
}

void WallClock::run_slice() {
  release_upper_vector_state();
  Scheduler& timers = sim_.p.timers;
  const std::int64_t end = wall_now() + kSlice_ms;
  const std::uint64_t events = timers.events_run();
  const auto runnable = [&] {
    const auto due = timers.next_due();
    return due && (!limit_ || *due <= *limit_);
  };
  for (int n = 0; n < kMaxSliceEvents && wall_now() < end && runnable(); ++n) timers.run_next();
  // The slice ends with every event due at its last instant run, as the clock at any other
  // speed leaves them, so an input between slices comes where a script's `run` would put it.
  for (auto due = timers.next_due(); due && *due <= timers.now(); due = timers.next_due())
    timers.run_next();
  if (limit_ && !runnable()) timers.advance_to(*limit_);
  if (timers.events_run() != events) after_events.notify();
  // A zero wait lets the event loop repaint and take input before the next slice.
  reschedule();
}

void WallClock::catch_up() {
  if (!started_ || paused_ || speed_ == kFastest) return;
  const std::int64_t now = allowed(virtual_now());
  if (now > sim_.p.timers.now()) sim_.p.timers.advance_to(now);
}

void WallClock::set_paused(bool paused) {
  if (paused == paused_) return;
  // The clock stops where the wall clock has brought it, not at the last event.
  catch_up();
  paused_ = paused;
  rebase();
  reschedule();
}

bool WallClock::step() {
  if (!paused_) return false;
  Scheduler& timers = sim_.p.timers;
  if (limit_ && at_limit_now()) return false;
  const auto due = timers.next_due();
  if (limit_ && (!due || *due > *limit_)) {
    // Nothing left before the limit: the step takes the clock there.
    timers.advance_to(*limit_);
  } else if (!operator_step(sim_)) {
    return false;
  }
  rebase();
  reschedule();
  after_events.notify();
  return true;
}

void WallClock::set_speed(int factor) {
  if (std::find(std::begin(kSpeeds), std::end(kSpeeds), factor) == std::end(kSpeeds)) return;
  // From now on at the new rate: the time already run stays as it is.
  catch_up();
  speed_ = factor;
  rebase();
  reschedule();
}

void WallClock::faster() {
  const auto* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), speed_);
  if (at != std::end(kSpeeds) && at + 1 != std::end(kSpeeds)) set_speed(*(at + 1));
}

void WallClock::slower() {
  const auto* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), speed_);
  if (at != std::end(kSpeeds) && at != std::begin(kSpeeds)) set_speed(*(at - 1));
}

}  // namespace fd
