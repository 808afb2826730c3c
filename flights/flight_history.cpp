#include "flights/flight_history.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "deck/inputs.h"
#include "deck/startup.h"

namespace fd {

namespace {

// The first whole multiple of `every` after `time`.
std::int64_t next_multiple(std::int64_t time, std::int64_t every) {
  return (time / every + 1) * every;
}

// Carries one logged operator input out on a simulation that has no observers.
void carry_out(Sim& sim, const OperatorInput& in) {
  using Kind = OperatorInput::Kind;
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
    // A restart, an opened flight or a rewind starts the log over; a step is the clock's.
    case Kind::restart:
    case Kind::open:
    case Kind::rewind:
    case Kind::step:
      return;
  }
}

}  // namespace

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
      if (!joystick_(reading)) return false;
      Change c(Change::Kind::joystick);
      c.reading = reading;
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
  sim_.joystick = joystick_;
}

void FlightHistory::log(Change change) {
  change.events = events();
  change.now = sim_.p.timers.now();
  changes_.push_back(std::move(change));
}

void FlightHistory::note_set(const StateField& field, double value) {
  Change c(Change::Kind::set_number);
  c.field = &field;
  c.number = value;
  log(std::move(c));
}

void FlightHistory::note_set(const StateField& field, std::string_view text) {
  Change c(Change::Kind::set_text);
  c.field = &field;
  c.text = text;
  log(std::move(c));
}

void FlightHistory::fire_by_hand(int timer) {
  // `tick 2000000` is one entry: runs of one timer at one moment are counted, not repeated.
  Change* last = changes_.empty() ? nullptr : &changes_.back();
  if (last && last->kind == Change::Kind::fire && last->timer == timer &&
      last->events == events() && last->now == sim_.p.timers.now())
    ++last->count;
  else {
    Change c(Change::Kind::fire);
    c.timer = timer;
    log(std::move(c));
  }
  firing_by_hand_ = true;
  sim_.p.timers.fire(timer);
  firing_by_hand_ = false;
}

void FlightHistory::operator_input(const Sim& /*sim*/, const OperatorInput& input,
                                   std::int64_t /*at_ms*/) {
  using Kind = OperatorInput::Kind;
  switch (input.kind) {
    case Kind::restart:
    case Kind::open:
      return start_over();
    case Kind::rewind:
    case Kind::step:
      return;
    default: {
      Change c(Change::Kind::input);
      c.input = input;
      log(std::move(c));
    }
  }
}

void FlightHistory::start_over() {
  marks_.clear();
  keyframes_.clear();
  first_change_ += changes_.size();
  changes_.clear();
  take_keyframe();
  take_mark(sim_.p.timers.now());
  watch_clock(sim_.p.timers.now());
}

void FlightHistory::watch_clock(std::int64_t after) {
  Scheduler& timers = sim_.p.timers;
  timers.remove_sampler(sampler_);
  sampler_ = timers.add_sampler(next_multiple(after, kMarkEvery_ms), kMarkEvery_ms,
                                [this](std::int64_t time) {
                                  if (events() - keyframes_.back().events >= keyframe_events_)
                                    take_keyframe();
                                  take_mark(time);
                                  drop_old();
                                });
}

void FlightHistory::take_keyframe() {
  Keyframe k{.number = next_keyframe_++,
             .events = events(),
             .changes = first_change_ + changes_.size(),
             .flight = capture_flight(sim_)};
  for (int n = ctl::kFirstPicture; n <= ctl::kLastPicture; ++n) {
    k.pictures[n] = compact_image(k.flight.picture[n]);
    k.flight.picture[n] = {};
  }
  keyframes_.push_back(std::move(k));
}

void FlightHistory::take_mark(std::int64_t time) {
  marks_.push_back({time, events(), first_change_ + changes_.size(), keyframes_.back().number});
}

void FlightHistory::drop_old() {
  const std::int64_t oldest = sim_.p.timers.now() - kKept_ms;
  while (marks_.size() > 1 && marks_.front().time < oldest) marks_.pop_front();
  const std::uint64_t needed = marks_.front().keyframe;
  while (keyframes_.front().number < needed) keyframes_.pop_front();
  const std::uint64_t first_needed = keyframes_.front().changes;
  while (first_change_ < first_needed) {
    changes_.pop_front();
    ++first_change_;
  }
}

const FlightHistory::Mark* FlightHistory::latest_mark_by(std::int64_t time) const {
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
  FlightRecord flight = k.flight;
  for (int n = ctl::kFirstPicture; n <= ctl::kLastPicture; ++n)
    flight.picture[n] = expand_image(k.pictures[n]);
  apply_flight(scratch, flight);

  Scheduler& timers = scratch.p.timers;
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
    if (i == mark.changes || change(i).events != count()) return false;
    reading = change(i++).reading;
    return true;
  };
  const auto run_to = [&](std::uint64_t events, std::int64_t now) {
    while (count() < events)
      if (!timers.run_next()) throw std::logic_error("a replay ran out of events");
    if (timers.now() < now) timers.restore_now(now);
  };
  for (std::uint64_t i = k.changes; i < mark.changes; ++i) {
    const Change& c = change(i);
    if (c.kind == Change::Kind::joystick) continue;
    run_to(c.events, c.now);
    switch (c.kind) {
      case Change::Kind::input:
        carry_out(scratch, c.input);
        break;
      case Change::Kind::set_number:
        scratch.s.*(c.field->number()) = c.number;
        break;
      case Change::Kind::set_text:
        c.field->set_text(scratch.s, c.text);
        break;
      case Change::Kind::fire:
        by_hand = true;
        for (std::uint64_t n = 0; n < c.count; ++n) timers.fire(c.timer);
        by_hand = false;
        break;
      case Change::Kind::joystick:
        break;
    }
  }
  run_to(mark.events, mark.time);
  scratch.joystick = nullptr;
}

void FlightHistory::rewind_to(const Mark& target) {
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
  events_offset_ = sim_.p.timers.events_run() - mark.events;
  while (!marks_.empty() && marks_.back().time > mark.time) marks_.pop_back();
  while (!marks_.empty() && marks_.back().changes > mark.changes) marks_.pop_back();
  while (keyframes_.size() > 1 && keyframes_.back().number > mark.keyframe) keyframes_.pop_back();
  while (first_change_ + changes_.size() > mark.changes) changes_.pop_back();
  watch_clock(mark.time);
}

std::size_t FlightHistory::bytes() const {
  std::size_t total = sizeof(*this) + marks_.size() * sizeof(Mark);
  for (const Keyframe& k : keyframes_) {
    total += sizeof(Keyframe);
    for (const CompactImage& image : k.pictures) total += image.bytes();
  }
  for (const Change& c : changes_)
    total += sizeof(Change) + c.text.capacity() + c.input.path.capacity();
  return total;
}

}  // namespace fd
