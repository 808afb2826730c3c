/*
 * Keeps a rewindable history of a Sim made of three parts. Marks are taken every kMarkEvery_ms of
 * virtual time. Keyframes are whole captured flights, with compacted pictures, taken after enough
 * events or enough logged bytes. A numbered log holds the changes made outside the clock's events.
 * The constructor wraps the joystick poll so readings are logged, then registers the history with
 * the Sim and starts over. The sampler that watch_clock installs takes the keyframes and marks and
 * trims old entries. replay rebuilds a mark in a scratch Sim from its keyframe, the clock's events
 * and the log; rewind_to copies the result back and cuts everything after the mark.
 */
#include "flights/flight_history.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/condition_lines.h"
#include "deck/gain_inputs.h"
#include "deck/inputs.h"
#include "deck/startup.h"

namespace fd {

namespace {

// The first whole multiple of `every` after `time`.
std::int64_t next_multiple(std::int64_t time, std::int64_t every) {
  // The result lies strictly after `time`: next_multiple(25000, 10000) is 30000, and
  // next_multiple(30000, 10000) is 40000.
  return (time / every + 1) * every;
}

// Carries one logged operator input out on a simulation that has no observers.
void carry_out(Sim& sim, const OperatorInput& in) {
  using Kind = OperatorInput::Kind;
  // Replays an input through the same functions the panel's inputs call, so the scratch simulation
  // changes exactly as the live one did.
  switch (in.kind) {
    case Kind::click_display_window:
      return click_display_window(sim, in.n);
    case Kind::press_caption_label:
      return press_caption_label(sim, in.n);
    case Kind::release_caption_label:
      return release_caption_label(sim, in.n);
    case Kind::click_caption_label:
      return click_caption_label(sim, in.n);
    case Kind::click_preset_label:
      return click_preset_label(sim, in.n);
    case Kind::click_label1:
      return click_label1(sim);
    case Kind::click_label3:
      return click_label3(sim);
    case Kind::scroll:
      return operator_scroll(sim, in.n, in.value);
    case Kind::conditions:
      apply_condition_line(sim.s.conditions, in.text);
      return;
    case Kind::tune:
      return carry_out_tune(sim, in);
    // A restart, an opened flight or a rewind starts the log over; a step is the clock's; a
    // value set and a handler run by hand are logged as such (note_set, fire_by_hand).
    case Kind::restart:
    case Kind::open:
    case Kind::rewind:
    case Kind::step:
    case Kind::set:
    case Kind::fire:
      return;
  }
}

}  // namespace

// Keyframes are spaced further apart when the first picture keeps an image, because capturing
// pictures costs far more.
FlightHistory::FlightHistory(Sim& sim, SurfaceFactory surfaces)
    : sim_(sim),
      surfaces_(surfaces),
      joystick_(sim.joystick),
      keyframe_events_(sim.p.surface(ctl::kFirstPicture).keeps_image() ? kKeyframeEventsWithPictures
                                                                       : kKeyframeEvents) {
  // Readings reach the state inside the joystick's events; they are logged so that a replay
  // reads the same. With no joystick there is nothing to hear.
  if (joystick_)
    sim_.joystick = [this](JoystickReading& reading) {
      // When the simulation's own poll gives no reading, nothing is logged and none is reported.
      if (!joystick_(reading)) return false;
      // A stick at rest answers every poll alike: the state shows that reading already.
      if (shown_reading_ && shown_reading_->x == reading.x && shown_reading_->y == reading.y)
        return true;
      shown_reading_ = reading;
      Change c(Change::Kind::joystick);
      c.reading = reading;
      // Marking the reading as taken by hand lets replay serve it only inside a handler fired by
      // hand, from its own cursor.
      c.by_hand = firing_by_hand_;
      log(std::move(c));
      return true;
    };
  sim_.history = this;
  sim_.add_observer(this);
  start_over();
}

FlightHistory::~FlightHistory() {
  sim_.p.timers.remove_sampler(sampler_);
  sim_.remove_observer(this);
  sim_.history = nullptr;
  // Puts back the simulation's own poll that the constructor wrapped, after unhooking the sampler
  // and the observer.
  sim_.joystick = joystick_;
}

std::size_t FlightHistory::bytes_of(const Change& c) {
  // This is an estimate: the struct itself plus the heap capacity of its two strings.
  return sizeof(Change) + c.text.capacity() + c.input.path.capacity();
}

void FlightHistory::log(Change change) {
  // The change is stamped with this history's event count and the time, so that replay can run the
  // clock to exactly that point before applying it.
  change.events = events();
  change.now = sim_.p.timers.now();
  const std::size_t bytes = bytes_of(change);
  log_bytes_ += bytes;
  log_bytes_since_keyframe_ += bytes;
  changes_.push_back(std::move(change));
}

void FlightHistory::keyframe_if_log_grew() {
  if (log_bytes_since_keyframe_ <= kKeyframeAfterLogBytes) return;
  take_keyframe();
  while (keyframe_bytes_ + log_bytes_ > kMaxBytes && keyframes_.size() > 1) drop_oldest_keyframe();
}

void FlightHistory::note_set(const StateField& field, double value) {
  // A value set by hand may be the one a reading shows: the next reading is logged whatever.
  shown_reading_.reset();
  Change c(Change::Kind::set_number);
  c.field = &field;
  c.number = value;
  log(std::move(c));
  keyframe_if_log_grew();
}

void FlightHistory::note_set(const StateField& field, std::string_view text) {
  Change c(Change::Kind::set_text);
  c.field = &field;
  c.text = text;
  log(std::move(c));
  keyframe_if_log_grew();
}

void FlightHistory::fire_by_hand(int timer) {
  // `tick 2000000` is one entry: runs of one timer at one moment are counted, not repeated.
  Change* last = changes_.empty() ? nullptr : &changes_.back();
  // Repeated fires of one timer at the same event count and time extend the last entry. For
  // example, three fires of timer 2 in a row become one entry with count 3.
  if (last && last->kind == Change::Kind::fire && last->timer == timer &&
      last->events == events() && last->now == sim_.p.timers.now())
    ++last->count;
  else {
    // The keyframe comes before the fire is logged, so a keyframe taken here holds the state
    // before the fire, and the fire falls in its log.
    keyframe_if_log_grew();
    Change c(Change::Kind::fire);
    c.timer = timer;
    log(std::move(c));
  }
  // The flag is set only for the duration of the handler, so that joystick readings taken inside
  // it are logged as by hand.
  firing_by_hand_ = true;
  sim_.p.timers.fire(timer);
  firing_by_hand_ = false;
}

void FlightHistory::operator_input(const Sim& /*sim*/, const OperatorInput& input,
                                   std::int64_t /*at_ms*/) {
  using Kind = OperatorInput::Kind;
  switch (input.kind) {
    // A restart or an opened flight replaces the flight, so the history starts over from it.
    case Kind::restart:
    case Kind::open:
      return start_over();
    case Kind::rewind:
    case Kind::step:
    case Kind::set:
    case Kind::fire:
      return;
    default: {
      Change c(Change::Kind::input);
      c.input = input;
      log(std::move(c));
      keyframe_if_log_grew();
    }
  }
}

void FlightHistory::start_over() {
  marks_.clear();
  keyframes_.clear();
  keyframe_bytes_ = 0;
  // Advancing the base number keeps change numbers rising across restarts; next_keyframe_ is
  // likewise never reset.
  first_change_ += changes_.size();
  changes_.clear();
  log_bytes_ = 0;
  shown_reading_.reset();
  // The keyframe comes first because take_mark refers to keyframes_.back().
  take_keyframe();
  take_mark(sim_.p.timers.now());
  watch_clock(sim_.p.timers.now());
}

void FlightHistory::watch_clock(std::int64_t after) {
  Scheduler& timers = sim_.p.timers;
  timers.remove_sampler(sampler_);
  // The first sample falls on the next whole multiple after `after` (12345 gives 20000), and later
  // samples come every kMarkEvery_ms.
  sampler_ = timers.add_sampler(next_multiple(after, kMarkEvery_ms), kMarkEvery_ms,
                                [this](std::int64_t time) {
                                  // A keyframe is taken once the events run since the last one
                                  // reach keyframe_events_, before the mark, so the mark can
                                  // replay from it.
                                  if (events() - keyframes_.back().events >= keyframe_events_)
                                    take_keyframe();
                                  keyframe_if_log_grew();
                                  take_mark(time);
                                  drop_old();
                                });
}

void FlightHistory::take_keyframe() {
  Keyframe k{.number = next_keyframe_++,
             .events = events(),
             .changes = first_change_ + changes_.size(),
             .flight = capture_flight(sim_)};
  k.bytes = sizeof(Keyframe);
  for (int n = ctl::kFirstPicture; n <= ctl::kLastPicture; ++n) {
    // Each picture is kept only in compact form, and the record's copy is emptied so the pixels
    // are not held twice; `bytes` counts the compact size.
    k.pictures[n] = compact_image(k.flight.picture[n]);
    k.flight.picture[n] = {};
    k.bytes += k.pictures[n].bytes();
  }
  keyframe_bytes_ += k.bytes;
  log_bytes_since_keyframe_ = 0;
  keyframes_.push_back(std::move(k));
}

void FlightHistory::take_mark(std::int64_t time) {
  marks_.push_back({time, events(), first_change_ + changes_.size(), keyframes_.back().number});
  marked.notify(marks_.back());
}

void FlightHistory::drop_old() {
  const std::int64_t oldest = sim_.p.timers.now() - kKept_ms;
  while (marks_.size() > 1 && marks_.front().time < oldest) marks_.pop_front();
  // Every keyframe older than the one the oldest kept mark replays from is dropped.
  const std::uint64_t needed = marks_.empty() ? keyframes_.back().number : marks_.front().keyframe;
  while (keyframes_.front().number < needed) drop_oldest_keyframe();
  while (keyframe_bytes_ + log_bytes_ > kMaxBytes && keyframes_.size() > 1) drop_oldest_keyframe();
}

void FlightHistory::drop_oldest_keyframe() {
  keyframe_bytes_ -= keyframes_.front().bytes;
  keyframes_.pop_front();
  const Keyframe& first = keyframes_.front();
  while (!marks_.empty() && marks_.front().keyframe < first.number) marks_.pop_front();
  drop_changes_before(first.changes);
}

void FlightHistory::drop_changes_before(std::uint64_t number) {
  while (first_change_ < number) {
    log_bytes_ -= bytes_of(changes_.front());
    changes_.pop_front();
    ++first_change_;
  }
}

const FlightHistory::Mark* FlightHistory::latest_mark_by(std::int64_t time) const {
  // upper_bound finds the first mark after `time`, and the mark before it is the answer. With
  // marks at 0, 10000 and 20000, a time of 15000 gives 10000, while -1 gives null.
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), time,
                                      [](std::int64_t t, const Mark& m) { return t < m.time; });
  return after == marks_.begin() ? nullptr : &*std::prev(after);
}

const FlightHistory::Keyframe& FlightHistory::keyframe(std::uint64_t number) const {
  for (const Keyframe& k : keyframes_)
    if (k.number == number) return k;
  throw std::logic_error("a mark's keyframe was dropped");
}

void FlightHistory::replay(Sim& scratch, const Mark& mark) const {
  const Keyframe& k = keyframe(mark.keyframe);
  // Works on a copy so the stored keyframe keeps only its compact pictures.
  FlightRecord flight = k.flight;
  for (int n = ctl::kFirstPicture; n <= ctl::kLastPicture; ++n)
    flight.picture[n] = expand_image(k.pictures[n]);
  apply_flight(scratch, flight);

  Scheduler& timers = scratch.p.timers;
  // Maps the scratch clock's count into this history's numbering. The unsigned arithmetic wraps,
  // so with 7 events run and k.events at 500000, count() still starts at 500000.
  const std::uint64_t base = timers.events_run() - k.events;
  const auto count = [&] { return timers.events_run() - base; };
  // The joystick's readings are taken back in their order, each where it was taken: in its
  // event, or in a handler run by hand.
  std::array<std::uint64_t, 2> next_reading{k.changes, k.changes};
  bool by_hand = false;
  scratch.joystick = [&](JoystickReading& reading) {
    std::uint64_t& i = next_reading[by_hand ? 1 : 0];
    while (i < mark.changes &&
           (change(i).kind != Change::Kind::joystick || change(i).by_hand != by_hand))
      ++i;
    // A reading is given only when the next logged one of this kind was taken at the current event
    // count; otherwise the poll reports none, just as the live wrapper logged nothing then.
    if (i == mark.changes || change(i).events != count()) return false;
    reading = change(i++).reading;
    return true;
  };
  const auto run_to = [&](std::uint64_t events, std::int64_t now) {
    while (count() < events)
      if (!timers.run_next()) throw std::logic_error("a replay ran out of events");
    // The clock can have moved on without running events, so the logged time is set once the
    // events are caught up.
    if (timers.now() < now) timers.restore_now(now);
  };
  for (std::uint64_t i = k.changes; i < mark.changes; ++i) {
    const Change& c = change(i);
    // Readings are not applied here; the poll above serves them in their own events.
    if (c.kind == Change::Kind::joystick) continue;
    run_to(c.events, c.now);
    switch (c.kind) {
      case Change::Kind::input:
        carry_out(scratch, c.input);
        break;
      case Change::Kind::set_number:
        // The field supplies a pointer to a member of the state, through which the number is
        // written.
        scratch.s.*(c.field->number()) = c.number;
        break;
      case Change::Kind::set_text:
        c.field->set_text(scratch.s, c.text);
        break;
      case Change::Kind::fire:
        by_hand = true;
        // An entry coalesced by fire_by_hand is fired `count` times.
        for (std::uint64_t n = 0; n < c.count; ++n) timers.fire(c.timer);
        by_hand = false;
        break;
      case Change::Kind::joystick:
        break;
    }
  }
  run_to(mark.events, mark.time);
  // The poll captures locals of this function by reference, so it must not outlive it.
  scratch.joystick = nullptr;
}

void FlightHistory::rewind_to(const Mark& target) {
  // `target` may refer into marks_, which the loops below pop from.
  const Mark mark = target;  // the deques below change
  {
    // Built as the batch tool builds its simulation, so that the keyframe lands as an opened
    // flight does.
    Sim scratch(surfaces_);
    form_load(scratch);
    form_activate(scratch);
    replay(scratch, mark);
    apply_flight(sim_, capture_flight(scratch));
  }
  // Sets the offset so that this history's events() equals mark.events at this moment.
  events_offset_ = sim_.p.timers.events_run() - mark.events;
  while (!marks_.empty() && marks_.back().time > mark.time) marks_.pop_back();
  while (!marks_.empty() && marks_.back().changes > mark.changes) marks_.pop_back();
  while (keyframes_.size() > 1 && keyframes_.back().number > mark.keyframe) {
    keyframe_bytes_ -= keyframes_.back().bytes;
    keyframes_.pop_back();
  }
  while (first_change_ + changes_.size() > mark.changes) {
    log_bytes_ -= bytes_of(changes_.back());
    changes_.pop_back();
  }
  log_bytes_since_keyframe_ = 0;
  // Recounts the log bytes since the kept last keyframe, so the log-size trigger goes on from the
  // right total.
  for (std::uint64_t i = keyframes_.back().changes; i < mark.changes; ++i)
    log_bytes_since_keyframe_ += bytes_of(change(i));
  shown_reading_.reset();
  // Sampling resumes at the first multiple of kMarkEvery_ms after the mark's time.
  watch_clock(mark.time);
}

std::size_t FlightHistory::bytes() const {
  return sizeof(*this) + marks_.size() * sizeof(Mark) + keyframe_bytes_ + log_bytes_;
}

}  // namespace fd
