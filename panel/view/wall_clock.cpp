#include "panel/view/wall_clock.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace fd {

namespace {
// Bounds one slice of "as fast as possible" even when the wall clock seems to stand still.
constexpr int kMaxSliceEvents = 20000;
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

void WallClock::reschedule() {
  if (!started_) return;
  const auto due = sim_.p.timers.next_due();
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
  if (speed_ == kFastest) {
    run_slice();
    return;
  }
  Scheduler& timers = sim_.p.timers;
  const auto due = timers.next_due();
  const std::int64_t late = due ? virtual_now() - *due : 0;
  const std::int64_t max_late = kMaxCatchUp_ms * speed_;
  if (late > max_late) base_virtual_ms_ -= late - max_late;
  const std::int64_t now = virtual_now();
  if (now > timers.now()) timers.advance_to(now);
  if (due && *due <= now && after_events) after_events();
  reschedule();
}

void WallClock::run_slice() {
  Scheduler& timers = sim_.p.timers;
  const std::int64_t end = wall_now() + kSlice_ms;
  bool ran = false;
  for (int n = 0; n < kMaxSliceEvents && wall_now() < end && timers.run_next(); ++n) ran = true;
  if (ran && after_events) after_events();
  // A zero wait lets the event loop repaint and take input before the next slice.
  reschedule();
}

void WallClock::catch_up() {
  if (!started_ || paused_ || speed_ == kFastest) return;
  const std::int64_t now = virtual_now();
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
  if (!paused_ || !sim_.p.timers.run_next()) return false;
  rebase();
  if (after_events) after_events();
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
