#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace fd {

// The window's timers on one deterministic virtual clock, in milliseconds. The batch tool
// advances the clock by script; the window advances it from the wall clock. Both see the same
// order of events.
//
// An enabled timer is due `interval` ms after it was last enabled (from disabled), last fired,
// or had its interval changed. Timers due at the same instant fire in ascending order of their
// number. Each event sees the timers as the handlers before it left them.
class Scheduler {
 public:
  static constexpr int kFirst = 2;  // Timer2 ... Timer8
  static constexpr int kLast = 8;
  // The clock stops here, a century of flight in: nothing due later runs, so every sum of a
  // time and an interval stays far inside 64 bits.
  static constexpr std::int64_t kEndOfTime = 36525LL * 24 * 3600 * 1000;
  using Handler = std::function<void()>;
  // A handler called directly, without a std::function between: a step and what it acts on.
  using Step = void (*)(void* target);

  static bool exists(int number) { return number >= kFirst && number <= kLast; }

  std::int64_t now() const { return now_; }

  void set_handler(int number, Handler handler);
  // The timer runs `step(target)`; what the simulation binds its steps with. Replaces a handler.
  void set_step(int number, Step step, void* target);
  // `Fn(object)` as the timer's step, for a function known when compiling.
  template <auto Fn, typename T>
  void set_step(int number, T& object) {
    set_step(
        number, [](void* target) { Fn(*static_cast<T*>(target)); }, &object);
  }
  void set_enabled(int number, bool enabled);
  void set_interval(int number, int interval_ms);
  bool enabled(int number) const { return timer(number).enabled; }
  int interval(int number) const { return timer(number).interval; }

  // Runs the handler at once, enabled or not, without touching the clock or the countdown.
  void fire(int number);

  // Advances the clock to `time` (at most kEndOfTime), firing every event due up to and
  // including it.
  void advance_to(std::int64_t time);
  void advance(std::int64_t ms) { advance_to(now_ + ms); }

  // Runs exactly one event, the next due, advancing the clock to it; false when no timer is
  // enabled or the next event lies beyond kEndOfTime. Events run one by one come in the same
  // order as by `advance_to`.
  bool run_next();

  // How many events have run by the clock (`advance_to`, `run_next`) since the scheduler was
  // made; `fire` is not counted. Lets an observer tell whether time has run between two looks.
  std::uint64_t events_run() const { return events_run_; }
  // How many of those ran at the present instant: with `next_due()` at the present instant too,
  // the clock stands between two events of one instant (a step, or a watcher acting there).
  std::uint64_t events_run_now() const { return events_run_now_; }

  // The instant of the next event, if any timer is enabled.
  std::optional<std::int64_t> next_due() const;

  // A timer's phase, as a saved flight keeps it: its handler stays as bound.
  struct Phase {
    int interval = 0;
    bool enabled = false;
    std::int64_t due = 0;
  };
  Phase phase(int number) const;
  void restore(int number, const Phase& phase);
  // Sets the clock without firing anything; with `restore`, puts back a saved instant (at most
  // kEndOfTime). Every sampler looks next at that instant, so a trace or a chart follows the
  // flight it now shows.
  void restore_now(std::int64_t time);

  // Something that looks at the simulation at fixed instants of the clock (a trace, a chart):
  // at `first`, then every `every_ms`, each time after every event due at that instant and
  // before any later one. It runs while the clock passes those instants; it must not fire
  // timers. Returns an id for `remove_sampler`; with no sampler the clock costs nothing more.
  using Sampler = std::function<void(std::int64_t time)>;
  int add_sampler(std::int64_t first, std::int64_t every_ms, Sampler sampler);
  void remove_sampler(int id);
  std::size_t samplers() const { return samplings_.size(); }

  // Something that looks at the simulation after each event the clock runs (`advance_to`,
  // `run_next`; not `fire`), before any sample or event after it: a lesson's conditions. It may
  // act as an input does (set a value, enable a timer, add a sampler) but must not move the
  // clock. Returns an id for `remove_watcher`; with no watcher the clock costs nothing more.
  using Watcher = std::function<void()>;
  int add_watcher(Watcher watcher);
  void remove_watcher(int id);

  // Ends the `advance_to` in progress at the present instant, once every event and sample still
  // due at it has run, as if it had been asked to go only this far: for a watcher whose
  // condition came true. Outside an advance it does nothing.
  void end_advance_here();

 private:
  enum class Ran { nothing, sample, event };
  // Runs what comes first at or before `time`: a sample due before the next event, or the event.
  Ran run_due_by(std::int64_t time);
  // The index of the timer whose event comes first at or before `time`, or -1.
  int next_timer(std::int64_t time) const;

  struct Timer {
    int interval = 0;
    bool enabled = false;
    std::int64_t due = 0;
    Step step = nullptr;
    void* target = nullptr;
    Handler handler;  // when set through set_handler, and `step` is null
  };
  Timer& timer(int number) { return timers_.at(static_cast<std::size_t>(number - kFirst)); }
  const Timer& timer(int number) const {
    return timers_.at(static_cast<std::size_t>(number - kFirst));
  }
  // Keeps `next_at_` and the table in step with a timer's enabled flag, interval and due.
  void note_due(int number);

  struct Sampling {
    int id = 0;
    std::int64_t next = 0;
    std::int64_t every = 0;
    Sampler sampler;
  };
  // The sampler due first at or before `time` (the lowest id among equals), or null.
  Sampling* next_sampling(std::int64_t time);

  static constexpr std::size_t kTimers = kLast - kFirst + 1;
  std::array<Timer, kTimers> timers_{};
  // Each timer's next event, kNever while it cannot fire: the next due is the least of seven
  // numbers, found without looking at the timers themselves.
  static constexpr std::int64_t kNever = INT64_MAX;
  // A knock-out table over them, eight places wide (the eighth never due): each pairing keeps
  // the earlier of its two, the lower number among equals, and the last place standing is the
  // next event. A timer's change replays only its own three pairings.
  static constexpr std::size_t kPlaces = 8;
  static_assert(kTimers < kPlaces);
  std::array<std::int64_t, kPlaces> next_at_{kNever, kNever, kNever, kNever,
                                             kNever, kNever, kNever, kNever};
  // winner_[1] is the final, winner_[2..3] the semifinals, winner_[4..7] the first round, and
  // winner_[8 + i] is place i itself. At first every place is never due and each pairing's left
  // stands.
  std::array<std::uint8_t, 2 * kPlaces> winner_{0, 0, 0, 4, 0, 2, 4, 6, 0, 1, 2, 3, 4, 5, 6, 7};
  void replay(std::size_t place);
  std::int64_t now_ = 0;
  std::uint64_t events_run_ = 0;
  std::uint64_t events_run_now_ = 0;
  // Sets the clock, counting the events of the instant anew when it moves.
  void move_now(std::int64_t time) {
    if (time != now_) events_run_now_ = 0;
    now_ = time;
  }
  std::vector<Sampling> samplings_;
  // The earliest instant any sampler is next due at, kNoSample when there is none.
  static constexpr std::int64_t kNoSample = INT64_MAX;
  std::int64_t first_sample_ = kNoSample;
  void find_first_sample();
  int last_sampler_id_ = 0;

  struct Watching {
    int id = 0;
    Watcher watcher;
  };
  void tell_watchers();
  std::vector<Watching> watchers_;
  int last_watcher_id_ = 0;
  // The instant the advance in progress may reach; lowered by end_advance_here.
  std::optional<std::int64_t> advance_limit_;
};

}  // namespace fd
