#include "panel/view/wall_clock.h"

#include <algorithm>
#include <limits>

namespace fd {

WallClock::WallClock(Sim& sim, Source source) : sim_(sim), source_(std::move(source)) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { wake(); });
}

std::int64_t WallClock::wall_now() const {
  return source_ ? source_() : static_cast<std::int64_t>(elapsed_.elapsed());
}

void WallClock::start() {
  if (!source_) elapsed_.start();
  offset_ms_ = sim_.p.timers.now() - wall_now();
  started_ = true;
  reschedule();
}

void WallClock::reschedule() {
  if (!started_) return;
  const auto due = sim_.p.timers.next_due();
  if (!due) {
    timer_.stop();
    return;
  }
  const std::int64_t wait = std::clamp<std::int64_t>(*due - (wall_now() + offset_ms_), 0,
                                                     std::numeric_limits<int>::max());
  timer_.start(static_cast<int>(wait));
}

void WallClock::wake() {
  if (!started_) return;
  Scheduler& timers = sim_.p.timers;
  const auto due = timers.next_due();
  const std::int64_t late = due ? wall_now() + offset_ms_ - *due : 0;
  if (late > kMaxCatchUp_ms) offset_ms_ -= late - kMaxCatchUp_ms;
  const std::int64_t now = wall_now() + offset_ms_;
  if (now > timers.now()) timers.advance_to(now);
  if (due && *due <= now && after_events) after_events();
  reschedule();
}

}  // namespace fd
