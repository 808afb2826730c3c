#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "deck/sim.h"

namespace fd {

// Runs the panel's timers in real time: the scheduler's virtual clock follows the wall clock,
// and a single-shot timer wakes the event loop when the next timer falls due, so the process
// sleeps in between. After every wake-up that ran events, `after_events` runs (the window's
// sync).
class WallClock final : public QObject {
 public:
  // Milliseconds since some fixed instant; the default reads a monotonic clock.
  using Source = std::function<std::int64_t()>;

  explicit WallClock(Sim& sim, Source source = {});

  // Starts following the wall clock from the scheduler's present time.
  void start();
  // Plans the next wake-up anew; to be called after anything that may have enabled a timer or
  // changed an interval (an input event).
  void reschedule();
  // Advances the scheduler to the wall clock now, firing what fell due, then plans the next
  // wake-up. The single-shot timer calls it.
  void wake();

  std::function<void()> after_events;

  // How late a wake-up may come after the timer it was for before the time beyond this is
  // dropped instead of caught up (after a suspend, a debugger stop or an overloaded machine).
  static constexpr std::int64_t kMaxCatchUp_ms = 1000;

  const QTimer& timer() const { return timer_; }

 private:
  std::int64_t wall_now() const;

  Sim& sim_;
  Source source_;
  QElapsedTimer elapsed_;
  QTimer timer_;
  std::int64_t offset_ms_ = 0;  // virtual time = wall time + offset
  bool started_ = false;
};

}  // namespace fd
