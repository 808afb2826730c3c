#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "deck/sim.h"
#include "panel/model/observers.h"

namespace fd {

// Runs the panel's timers in real time: the scheduler's virtual clock follows the wall clock,
// and a single-shot timer wakes the event loop when the next timer falls due, so the process
// sleeps in between. After every wake-up that ran events, `after_events` is told (the window
// syncs, the instructor's status line follows).
//
// The virtual clock stays the only clock of the flight: pausing stops it, a speed factor makes
// it run that many times faster than the wall clock, and "as fast as possible" runs the events
// back to back in slices, handing the event loop back about 30 times a second so the window
// repaints and hears its input. Whatever the speed, the same events run in the same order.
class WallClock final : public QObject {
 public:
  // Milliseconds since some fixed instant; the default reads a monotonic clock.
  using Source = std::function<std::int64_t()>;

  // The speed factor of "as fast as possible".
  static constexpr int kFastest = 0;
  // The speed factors, slowest first.
  static constexpr int kSpeeds[] = {1, 2, 4, 8, 16, kFastest};
  // Wall time one slice of "as fast as possible" may take before the window's turn.
  static constexpr std::int64_t kSlice_ms = 30;

  explicit WallClock(Sim& sim, Source source = {});

  // Starts following the wall clock from the scheduler's present time; called again after the
  // clock was set from elsewhere (a flight opened or restarted).
  void start();
  // Plans the next wake-up anew; to be called after anything that may have enabled a timer or
  // changed an interval (an input event).
  void reschedule();
  // Advances the scheduler to the wall clock now, firing what fell due, then plans the next
  // wake-up. The single-shot timer calls it.
  void wake();

  // Stops or restarts the virtual clock; resuming goes on from where it stopped.
  void set_paused(bool paused);
  bool paused() const { return paused_; }
  // While paused: runs exactly the next due timer event (one handler), moving the virtual clock
  // to it. False when not paused or no timer is enabled.
  bool step();

  // One of kSpeeds; changeable while running, from the present moment on.
  void set_speed(int factor);
  int speed() const { return speed_; }
  // The next faster or slower speed of kSpeeds, stopping at the ends.
  void faster();
  void slower();

  Observers<> after_events;

  // A point the virtual clock stops at, after every event due there has run, whatever the
  // speed; a step goes no further either. Once it stands there `at_limit` is told (from the
  // event loop), until the limit is moved or removed. A script played in the window passes its
  // `run` lines this way.
  void set_limit(std::optional<std::int64_t> limit);
  std::optional<std::int64_t> limit() const { return limit_; }
  Observers<> at_limit;
  // Moves the limit back to `ms`, the present instant, from inside an advance of the clock (a
  // lesson's condition that came true there): unlike set_limit, it runs nothing on the way, so
  // the advance in progress ends there and the clock stands until the limit is moved.
  void hold_at(std::int64_t ms);

  // How late a wake-up may come after the timer it was for before the time beyond this is
  // dropped instead of caught up (after a suspend, a debugger stop or an overloaded machine).
  static constexpr std::int64_t kMaxCatchUp_ms = 1000;

  const QTimer& timer() const { return timer_; }

  // The wall clock's milliseconds since some fixed instant, from the source.
  std::int64_t wall_now() const;

 private:
  // The virtual time the wall clock now stands for.
  std::int64_t virtual_now() const;
  void rebase();
  // Runs what the wall clock has brought due, without waiting for the wake-up.
  void catch_up();
  void run_slice();
  // The next instant the clock must wake for: the next event or the limit, whichever is first.
  std::optional<std::int64_t> next_stop() const;
  bool at_limit_now() const;
  // The virtual time the clock may move to now: the wall clock's, held at the limit.
  std::int64_t allowed(std::int64_t time) const;

  Sim& sim_;
  Source source_;
  QElapsedTimer elapsed_;
  QTimer timer_;
  std::int64_t base_wall_ms_ = 0;  // virtual time = base virtual + (wall - base wall) x speed
  std::int64_t base_virtual_ms_ = 0;
  int speed_ = 1;
  bool paused_ = false;
  bool started_ = false;
  std::optional<std::int64_t> limit_;
  bool limit_told_ = false;
};

}  // namespace fd
