/*
 * Copies a flight between a Sim and a FlightRecord. capture_flight takes the state, the panel's
 * own members, the labels, the scroll bars, the timers' phases, the clock and the pictures.
 * apply_flight writes them back, resets the approach score and response tracking, and restores the
 * clock before the timer phases.
 */
#include "flights/flight_record.h"

namespace fd {

FlightRecord capture_flight(const Sim& sim) {
  const Panel& p = sim.p;
  FlightRecord r;
  r.s = sim.s;
  r.form = p.form;
  r.okno = p.okno;
  r.etykietka = p.etykietka;
  r.gotowy_zestaw = p.gotowy_zestaw;
  for (int n = ctl::kFirstSingleLabel; n <= ctl::kLastSingleLabel; ++n)
    r.label[n] = p.single_label(n);
  for (int n = ctl::kFirstBar; n <= ctl::kLastBar; ++n) {
    const ScrollBar& b = p.vscroll[n];
    // A bar's minimum, maximum, large step and value are all recorded, but apply_flight sets only
    // its large step from the record.
    r.vscroll[n] = {b.min(), b.max(), b.large_step(), b.value()};
  }
  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) r.timer[n] = p.timers.phase(n);
  r.time = p.timers.now();
  for (int n = ctl::kFirstPicture; n <= ctl::kLastPicture; ++n)
    r.picture[n] = p.picture[n].surface->save_image();
  return r;
}

void apply_flight(Sim& sim, const FlightRecord& r) {
  Panel& p = sim.p;
  sim.s = r.s;
  // A flight opened or started again is another flight: its approach has not been scored.
  sim.score.reset();
  sim.responses.reset();
  // Response tracking restarts from the restored state at the record's time.
  sim.responses.watch_from(r.s, r.time);
  p.form = r.form;
  p.okno = r.okno;
  p.etykietka = r.etykietka;
  p.gotowy_zestaw = r.gotowy_zestaw;
  for (int n = ctl::kFirstSingleLabel; n <= ctl::kLastSingleLabel; ++n)
    p.single_label(n) = r.label[n];
  for (int n = ctl::kFirstBar; n <= ctl::kLastBar; ++n) {
    const FlightRecord::Bar& b = r.vscroll[n];
    p.vscroll[n].set_large_step(b.large_step);
  }
  p.timers.restore_now(r.time);
  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) p.timers.restore(n, r.timer[n]);
  for (int n = ctl::kFirstPicture; n <= ctl::kLastPicture; ++n)
    p.surface(n).restore_image(r.picture[n]);
}

}  // namespace fd
