#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/state_fields.h"
#include "deck/input_observer.h"
#include "deck/sim.h"
#include "flights/compact_image.h"
#include "flights/flight_record.h"
#include "panel/joystick.h"
#include "panel/model/observers.h"

namespace fd {

// The last half hour of a flight, kept so that it can be flown again from any of its marks.
//
// A mark is cheap: the virtual time, the count of events the clock had run and the place in
// the log of changes. Every so often (by the events run, so that its cost stays small beside
// the ticks) a mark also keeps a keyframe: the whole flight, as a saved flight holds it, with
// its pictures run-length encoded. Everything that changes the flight outside the clock's own
// events (the operator's inputs, a script's `set`, `fire` and `tick`, the joystick's readings)
// goes into the log. The simulation is deterministic, so a keyframe, the clock's events and the
// log up to a mark give that moment exactly: a rewind replays them in a scratch simulation and
// puts the result into this one, as opening a saved flight would.
//
// A start, a restart and an opened flight start the history over from that moment.
class FlightHistory final : public InputObserver {
 public:
  static constexpr std::int64_t kMarkEvery_ms = 10'000;
  static constexpr std::int64_t kKept_ms = 30 * 60 * 1000;
  // Events run between keyframes (about 16 a second of flight), so that keyframes cost under
  // 1 % of the clock's time: one costs about a hundred events without pictures (about 1.7 h of
  // flight between them) and some fifty thousand with them, mostly the pictures drawn and
  // encoded (about 100 h between them). The log between two keyframes is replayed by a rewind.
  static constexpr std::uint64_t kKeyframeEvents = 100'000;
  static constexpr std::uint64_t kKeyframeEventsWithPictures = 6'000'000;
  // The history is bounded in bytes whatever the flight does. Once the log since the latest
  // keyframe passes kKeyframeAfterLogBytes, a keyframe is taken at the next moment between
  // events, so a rewind never replays more; once the whole history passes kMaxBytes, the oldest
  // keyframe goes with its marks and its log, so that a flight a script changes at every event
  // can be rewound less far back than kKept_ms. An ordinary flight holds a few MB at most.
  static constexpr std::size_t kKeyframeAfterLogBytes = 4 << 20;
  static constexpr std::size_t kMaxBytes = 64 << 20;

  struct Mark {
    std::int64_t time = 0;
    std::uint64_t events = 0;    // the clock's events run, counted as this history counts them
    std::uint64_t changes = 0;   // the number of the first change logged after it
    std::uint64_t keyframe = 0;  // the number of the keyframe it follows (or holds)
  };

  // Starts keeping `sim`'s history from the present moment; `surfaces` makes the scratch
  // simulation's pictures, the same kind as `sim`'s, so that a rewind draws the same pixels.
  FlightHistory(Sim& sim, SurfaceFactory surfaces);
  ~FlightHistory();
  FlightHistory(const FlightHistory&) = delete;
  FlightHistory& operator=(const FlightHistory&) = delete;

  // A script's assignment to a state variable, once made.
  void note_set(const StateField& field, double value);
  void note_set(const StateField& field, std::string_view text);
  // Runs a timer's handler outside the clock (a script's `fire` or `tick`) and logs it.
  void fire_by_hand(int timer);

  void operator_input(const Sim& sim, const OperatorInput& input, std::int64_t at_ms) override;

  // Oldest first.
  const std::deque<Mark>& marks() const { return marks_; }
  // The latest mark at or before `time`; null when there is none.
  const Mark* latest_mark_by(std::int64_t time) const;
  // Puts the flight back to `mark` (one of `marks()`), dropping what came after it; flying goes
  // on from there. The samplers (traces, charts) look next at the mark's instant.
  void rewind_to(const Mark& mark);

  // Told of every mark as it is taken, so that whoever plays a lesson can note where the lesson
  // stood at that moment and go back there with the flight.
  Observers<const Mark&> marked;

  std::size_t keyframes() const { return keyframes_.size(); }
  std::size_t changes() const { return changes_.size(); }
  // What the marks, keyframes and log hold, roughly, in bytes.
  std::size_t bytes() const;

 private:
  struct Keyframe {
    std::uint64_t number = 0;
    std::uint64_t events = 0;
    std::uint64_t changes = 0;
    std::size_t bytes = 0;
    FlightRecord flight;  // its pictures' pixels are held in `pictures`
    std::array<CompactImage, ctl::kLastPicture + 1> pictures = {};
  };
  struct Change {
    enum class Kind { input, set_number, set_text, fire, joystick };
    explicit Change(Kind k) : kind(k) {}
    Kind kind;
    std::uint64_t events = 0;
    std::int64_t now = 0;
    OperatorInput input = {};
    const StateField* field = nullptr;
    double number = 0;
    std::string text = {};
    int timer = 0;
    std::uint64_t count = 1;  // a timer's runs in a row
    JoystickReading reading = {};
    bool by_hand = false;  // a reading taken in a handler run by hand, not in an event
  };

  std::uint64_t events() const { return sim_.p.timers.events_run() - events_offset_; }
  void log(Change change);
  static std::size_t bytes_of(const Change& change);
  void start_over();
  void take_mark(std::int64_t time);
  void take_keyframe();
  // At a moment between events: a keyframe when the log since the last has grown past its bound.
  void keyframe_if_log_grew();
  void watch_clock(std::int64_t after);
  void drop_old();
  void drop_oldest_keyframe();
  void drop_changes_before(std::uint64_t number);
  const Keyframe& keyframe(std::uint64_t number) const;
  const Change& change(std::uint64_t number) const { return changes_[number - first_change_]; }
  void replay(Sim& scratch, const Mark& mark) const;

  Sim& sim_;
  SurfaceFactory surfaces_;
  JoystickPoll joystick_;  // the simulation's own poll, which this history's wraps
  std::uint64_t keyframe_events_;
  int sampler_ = 0;
  // The clock's count minus this history's: a rewind sets the history's count back.
  std::uint64_t events_offset_ = 0;
  std::deque<Mark> marks_;
  std::deque<Keyframe> keyframes_;
  std::deque<Change> changes_;
  std::uint64_t first_change_ = 0;  // the number of changes_.front()
  std::uint64_t next_keyframe_ = 0;
  bool firing_by_hand_ = false;
  std::size_t keyframe_bytes_ = 0;  // what the keyframes held take
  std::size_t log_bytes_ = 0;       // what the log held takes
  std::size_t log_bytes_since_keyframe_ = 0;
  // The last reading logged, while the state still shows it: the same reading again changes
  // nothing, and is not logged.
  std::optional<JoystickReading> shown_reading_;
};

}  // namespace fd
